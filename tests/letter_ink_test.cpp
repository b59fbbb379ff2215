// letter_ink_test.cpp - what a pupil sees of the letters of every text the
// lessons draw, read from their ink on every screen in every language: no two
// neighbouring characters share or touch a column, each text's ink stays
// inside the width it is measured at, and on the coarsest screen an "a" never
// closes into an "o".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "graph/graph_state.h"
#include "lessons.h"
#include "runtime/language.h"
#include "runtime/lesson.h"
#include "test_support.h"

namespace {

using device::TraceEvent;

// English and every language the programs carry.
std::vector<const char*> Languages() {
    std::vector<const char*> codes = {"en"};
    for (int i = 0; i < CatalogueCount; ++i) codes.push_back(Catalogues[i].language);
    return codes;
}

struct Segment {
    int x1, y1, x2, y2;
};

// The stroke segments the font in force hands the screen for `text` drawn
// with its box's left edge at x: the ink, since a straight segment inks every
// column between its ends.
std::vector<Segment> SegmentsOf(const std::string& text, int x) {
    const graph_internal::GraphState& g = graph_internal::G();
    std::vector<Segment> out;
    strokefont::Draw(g.fonts[g.draw.font], g.draw.scale, x, 0, text,
                     [](void* ctx, int x1, int y1, int x2, int y2) {
                         static_cast<std::vector<Segment>*>(ctx)->push_back({x1, y1, x2, y2});
                     },
                     &out);
    return out;
}

std::set<int> Columns(const std::vector<Segment>& segments, std::size_t from, std::size_t to) {
    std::set<int> columns;
    for (std::size_t i = from; i < to; ++i)
        for (int x = std::min(segments[i].x1, segments[i].x2); x <= std::max(segments[i].x1, segments[i].x2); ++x)
            columns.insert(x);
    return columns;
}

// The faults a pupil would see in `text` as the recorded event drew it (the
// font, size and scale in force): two neighbouring characters whose inks
// share or touch a column (blanks between them aside), and ink outside the
// measured width or without a clear column before the box's right edge.
std::vector<std::string> LetterFaults(const TraceEvent& e) {
    std::vector<std::string> faults;
    const std::vector<Segment> whole = SegmentsOf(e.text, e.left);
    // Each character's segments: drawn alone it hands over as many as it
    // does inside the text, and the text hands them over in order.
    std::vector<std::pair<std::string, std::set<int>>> inked;
    std::size_t next = 0;
    for (std::size_t i = 0; i < e.text.size();) {
        const std::size_t start = i;
        strokefont::NextCodePoint(e.text, i);
        const std::string character = e.text.substr(start, i - start);
        const std::size_t count = SegmentsOf(character, 0).size();
        if (next + count > whole.size()) {
            faults.push_back("\"" + e.text + "\": its characters' strokes do not add up to the text's");
            return faults;
        }
        if (count > 0) inked.push_back({character, Columns(whole, next, next + count)});
        next += count;
    }
    if (next != whole.size()) faults.push_back("\"" + e.text + "\": its characters' strokes do not add up to the text's");
    for (std::size_t k = 1; k < inked.size(); ++k) {
        const std::set<int>&a = inked[k - 1].second, &b = inked[k].second;
        bool touch = false;
        for (const int x : a) touch = touch || b.count(x - 1) || b.count(x) || b.count(x + 1);
        if (touch)
            faults.push_back("\"" + e.text + "\": \"" + inked[k - 1].first + "\" (to x=" + std::to_string(*a.rbegin()) +
                             ") touches \"" + inked[k].first + "\" (from x=" + std::to_string(*b.begin()) + ")");
    }
    if (!inked.empty()) {
        const int first = *inked.front().second.begin(), last = *inked.back().second.rbegin();
        if (first < e.left || last > e.left + e.textW - 2)
            faults.push_back("\"" + e.text + "\": ink from x=" + std::to_string(first) + " to " + std::to_string(last) +
                             " in a box from " + std::to_string(e.left) + " " + std::to_string(e.textW) + " wide");
    }
    return faults;
}

class EveryText : public LessonProgramTest {
protected:
    void SetUp() override {
        LessonProgramTest::SetUp();
        ChooseLanguageByLocale(GetParam().language);
    }
    void TearDown() override {
        LessonProgramTest::TearDown();
        unsetenv("LANGUAGE");
        unsetenv("LANG");
        SetLanguage("en");
    }
};

// Every text of a whole run (title, pages, the quiz with a wrong try at each
// question, the score page), each distinct one read once in the font, size
// and scale it was drawn in.
TEST_P(EveryText, KeepsItsLettersApartInsideItsMeasuredWidth) {
    Typist typist;
    typist.wrongFirst = true;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    EXPECT_EQ(ExitCodeOf([&] { RunLesson(*lesson().record, ListedTallPages()); }), 0);
    headless::SetKeyWaitHook(nullptr, nullptr);
    std::vector<TraceEvent> texts;
    std::set<std::tuple<int, int, std::string>> seen;
    for (const headless::Recorded& r : headless::Record())
        if (r.event.kind == TraceEvent::Text && seen.insert({r.event.font, r.event.size, r.event.text}).second)
            texts.push_back(r.event);
    ASSERT_GT(texts.size(), 20u);

    // The screen as the program had it: the same adapter, language and
    // text budget.
    StartHeadless(GetParam().adapter);
    std::vector<std::string> faults;
    for (const TraceEvent& e : texts) {
        SetTextStyle(e.font, HorizDir, e.size);
        ASSERT_EQ(TextWidth(e.text), e.textW) << "\"" << e.text << "\" is not measured as it was drawn";
        for (const std::string& fault : LetterFaults(e)) faults.push_back(fault);
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryText, testing::ValuesIn(EveryLessonOnEveryScreen(Languages())),
                         LessonCaseName);

// ---- "a" and "o" on the coarsest screen ----

// The top rows of the counters of a mask: each area of clear pixels that
// ink closes in on every side (4-connected).
std::vector<int> CounterTops(const Pixels& ink) {
    int x0 = 1 << 30, x1 = -(1 << 30), y0 = 1 << 30, y1 = -(1 << 30);
    for (auto [x, y] : ink) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    --x0, ++x1, --y0, ++y1;
    Pixels seen;
    std::vector<int> tops;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (ink.count({x, y}) || !seen.insert({x, y}).second) continue;
            std::vector<std::pair<int, int>> todo = {{x, y}};
            bool open = false;
            int top = y;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                top = std::min(top, py);
                open = open || px == x0 || px == x1 || py == y0 || py == y1;
                for (const auto& [qx, qy] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
                    if (qx >= x0 && qx <= x1 && qy >= y0 && qy <= y1 && !ink.count({qx, qy}) &&
                        seen.insert({qx, qy}).second)
                        todo.push_back({qx, qy});
            }
            if (!open) tops.push_back(top);
        }
    return tops;
}

int TopRow(const Pixels& p) {
    int top = 1 << 30;
    for (auto [x, y] : p) top = std::min(top, y);
    return top;
}

int BottomRow(const Pixels& p) {
    int bottom = -1;
    for (auto [x, y] : p) bottom = std::max(bottom, y);
    return bottom;
}

// On the 320-pixel screen, in every face and size, "a" is not a closed box:
// its bowl is a counter in its lower part only, below its upper third (the
// open hook of a double-storey a) and below where the "o"'s counter starts. The accented a's of the catalogues are drawn the same way.
TEST(LetterInk, AIsToldFromOAtEverySizeOnTheCoarsestScreen) {
    StartHeadless("cga4");
    SetColor(GetMaxColor());
    SetTextJustify(LeftText, TopText);
    for (const int font : {int(TriplexFont), int(SmallFont), int(SansSerifFont)})
        for (int size = 1; size <= 4; ++size) {
            SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size));
            SetTextStyle(font, HorizDir, size);
            const std::vector<int> oCounters = CounterTops(DrawnAlone("o"));
            ASSERT_EQ(oCounters.size(), 1u) << "the o is not one ring";
            for (const char* letter : {"a", "á", "à", "â", "ã", "ä"}) {
                SCOPED_TRACE(letter);
                const Pixels a = DrawnAlone(letter);
                const Pixels base = DrawnAlone("a");
                // The letter's own rows: those of the plain a (a mark stands
                // above them).
                const int top = TopRow(base), third = top + (BottomRow(base) - top) / 3;
                const std::vector<int> counters = CounterTops(a);
                ASSERT_FALSE(counters.empty()) << "the a has no bowl";
                for (const int counterTop : counters)
                    if (counterTop >= top) {
                        EXPECT_GT(counterTop, third) << "the a's counter reaches into its upper third";
                        EXPECT_GT(counterTop, oCounters[0]) << "the a's counter reaches as high as the o's";
                    }
            }
        }
}

}  // namespace
