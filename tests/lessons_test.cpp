// lessons_test.cpp - every lesson of lessons.h on every screen of 348 lines or
// more, the screens its pages are laid out for: no text, bar, square or line
// of any page or quiz question leaves the screen or runs into another, so a
// new or taller page cannot quietly break the fit. And on every screen, the
// short ones too, each page leaves the footer's band to the footer, and the
// whole program runs from its title to its score page and exits with zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "lessons.h"
#include "page_reader.h"
#include "runtime/lesson.h"
#include "runtime/language.h"
#include "runtime/page.h"
#include "runtime/quiz.h"
#include "test_support.h"

namespace {

using namespace page_reader;

// English and every language the programs carry.
std::vector<const char*> Languages() {
    std::vector<const char*> codes = {"en"};
    for (int i = 0; i < CatalogueCount; ++i) codes.push_back(Catalogues[i].language);
    return codes;
}

std::vector<LessonOnScreen> EveryLessonOnTallScreens() {
    std::vector<LessonOnScreen> cases;
    for (const char* language : Languages())
        for (size_t i = 0; i < Lessons().size(); ++i)
            for (const char* adapter : {"vga", "ega", "herc", "att", "pc3270"}) cases.push_back({i, adapter, language});
    return cases;
}

class EveryLesson : public testing::TestWithParam<LessonOnScreen> {
protected:
    void SetUp() override {
        SetLanguage(GetParam().language);
        StartHeadless(GetParam().adapter);
    }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        CloseGraph();
        ResetLessonkit();
        SetLanguage("en");
    }
    const LessonEntry& lesson() const { return Lessons()[GetParam().lesson]; }
};

// The list of pages is the lesson's own: the pages run one by one make as
// many pages as the lesson shows in one run, in the same order.
TEST_P(EveryLesson, PageListMatchesTheLesson) {
    headless::PushKeys(std::string(lesson().pages.size(), '\r'));
    ShowPages(*lesson().record);
    const std::vector<Page> whole = SplitPages();
    ASSERT_EQ(whole.size(), lesson().pages.size());
    for (size_t p = 0; p < whole.size(); ++p) {
        DrawAlone(lesson().pages[p]);
        const std::vector<Page> alone = SplitPages();
        ASSERT_EQ(alone.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(alone[0].texts.front().text, whole[p].texts.front().text) << "page " << p + 1;
    }
}

TEST_P(EveryLesson, NoPageLeavesTheScreenOrOverlaps) {
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        DrawAlone(lesson().pages[p]);
        const std::vector<Page> pages = SplitPages();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(LayoutFaults(pages[0]), std::vector<std::string>{});
    }
}

// ---- the texts of the pages in the translations ----

// A row of prose as a message of the catalogues writes it: its pieces on one
// row from x = 5; in a row of several, the emphasised ones (every second,
// as the pages alternate them, whatever colours the screen has) between "*".
std::string RowAsMessage(const std::vector<TraceEvent>& row) {
    std::string text;
    for (size_t i = 0; i < row.size(); ++i) {
        const bool marked = i % 2 == 1;
        text += (text.empty() ? "" : " ") + (marked ? "*" + row[i].text + "*" : row[i].text);
    }
    return text;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// In a translation each page shows, in the English page's order, its
// catalogue's texts: every run of English prose lines that is a message of
// the catalogue gives way to its translation, word for word, emphasised words
// in FigureColor and the rest in the paragraph's colour; every other text
// (step labels, digits, signs) is its translation or itself, and a text the
// catalogue does not hold stays English. The English page, run first, says
// which messages a page shows.
// (The English pages are read by each lesson's page scripts.)
class TranslatedLesson : public EveryLesson {};

TEST_P(TranslatedLesson, PagesShowTheCataloguesTexts) {
    const std::string language = GetParam().language;
    const auto run = [&](const std::string& code) {
        SetLanguage(code);
        StartHeadless(GetParam().adapter);
        headless::PushKeys(std::string(4 * lesson().pages.size(), '\r'));
        ShowPages(*lesson().record);
        return SplitPages();
    };
    const std::vector<Page> english = run("en");
    const std::vector<Page> shown = run(language);
    ASSERT_EQ(shown.size(), english.size());
    const int figure = std::max(1, std::min(13, GetMaxColor()) - 1);
    const auto isProse = [](const TraceEvent& e) { return e.x == 5 && e.font == TriplexFont && e.justV == TopText; };

    for (size_t p = 0; p < english.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // The English texts in rows, the footer left out.
        std::vector<std::vector<TraceEvent>> rows;
        for (const TraceEvent& e : english[p].texts) {
            if (e.text == ContinueFooter) continue;
            const bool joins = !rows.empty() && isProse(rows.back().front()) && rows.back().back().y == e.y &&
                               e.x > 5 && e.justV == TopText && e.font == TriplexFont &&
                               e.size == rows.back().front().size;
            if (joins) rows.back().push_back(e);
            else rows.push_back({e});
        }
        std::vector<TraceEvent> texts;
        for (const TraceEvent& e : shown[p].texts)
            if (e.text != Tr(ContinueFooter)) texts.push_back(e);
        size_t at = 0;  // the next text of the translated page
        for (size_t r = 0; r < rows.size();) {
            if (!isProse(rows[r].front())) {
                ASSERT_LT(at, texts.size());
                const char* translation = TranslationIn(language, rows[r].front().text.c_str());
                EXPECT_EQ(texts[at++].text, translation ? translation : rows[r].front().text);
                ++r;
                continue;
            }
            // The longest run of prose rows from here that is a message.
            size_t end = r;
            const char* translation = nullptr;
            std::string id;
            for (size_t k = r; k < rows.size() && isProse(rows[k].front()); ++k) {
                id += (k > r ? "\n" : "") + RowAsMessage(rows[k]);
                if (const char* t = TranslationIn(language, id.c_str())) translation = t, end = k + 1;
            }
            if (translation == nullptr) {
                // Not in the catalogue (a lesson not listed, as the template
                // lesson): the English row as it is.
                for (const TraceEvent& e : rows[r]) {
                    ASSERT_LT(at, texts.size());
                    EXPECT_EQ(texts[at++].text, e.text) << "untranslated, so in English";
                }
                ++r;
                continue;
            }
            // Its words, drawn over as many lines as they take.
            const int plain = rows[r].front().color == figure && rows[r].size() == 1 ? figure : rows[r].front().color;
            std::vector<std::pair<std::string, bool>> wanted;  // word, emphasised
            bool emphasis = false;
            for (const std::string& w : Words(translation)) {
                const bool opens = w.front() == '*', closes = w.back() == '*' && (w.size() > 1 || !opens);
                std::string bare = w;
                bare.erase(std::remove(bare.begin(), bare.end(), '*'), bare.end());
                wanted.push_back({bare, emphasis || opens});
                emphasis = (emphasis || opens) && !closes;
            }
            size_t word = 0;
            while (word < wanted.size()) {
                ASSERT_LT(at, texts.size()) << "the page ends within \"" << translation << "\"";
                const TraceEvent& e = texts[at++];
                for (const std::string& w : Words(e.text)) {
                    ASSERT_LT(word, wanted.size()) << "\"" << e.text << "\" runs past \"" << translation << "\"";
                    EXPECT_EQ(w, wanted[word].first) << "in \"" << translation << "\"";
                    EXPECT_EQ(e.color, wanted[word].second ? figure : plain) << "\"" << w << "\" in \"" << translation << "\"";
                    ++word;
                }
            }
            r = end;
        }
        EXPECT_EQ(at, texts.size()) << "texts the English page does not show";
    }
}

// A few quizzes, each with other random problems and choices.
TEST_P(EveryLesson, NoQuizQuestionLeavesTheScreenOrOverlaps) {
    if (lesson().questions->GenerateQuestion == nullptr) GTEST_SKIP() << "no quiz yet";
    for (int clockStart : {0, 1, 2, 3}) {
        SCOPED_TRACE("quiz started at 09:00:00." + std::to_string(clockStart));
        headless::ClearRecord();
        headless::SetClock(9, 0, 0, clockStart);
        Typist typist;
        headless::SetKeyWaitHook(TypeNextKey, &typist);
        ExitCodeOf([&] { RunQuiz(*lesson().questions); });
        headless::SetKeyWaitHook(nullptr, nullptr);
        const std::vector<Page> questions = SplitQuestions();
        ASSERT_EQ(questions.size(), 5u);
        for (size_t q = 0; q < questions.size(); ++q)
            EXPECT_EQ(LayoutFaults(questions[q]), std::vector<std::string>{}) << "question " << q + 1;
        StartHeadless(GetParam().adapter);  // the quiz ended the program
    }
}

INSTANTIATE_TEST_SUITE_P(TallScreens, EveryLesson, testing::ValuesIn(EveryLessonOnTallScreens()),
                         LessonCaseName);

std::vector<LessonOnScreen> EveryLessonTranslatedOnTallScreens() {
    std::vector<LessonOnScreen> cases;
    for (const LessonOnScreen& c : EveryLessonOnTallScreens())
        if (std::string(c.language) != "en") cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(TallScreens, TranslatedLesson, testing::ValuesIn(EveryLessonTranslatedOnTallScreens()),
                         LessonCaseName);

// ---- prose broken as a typesetter breaks it ----

// A text's words split at every space, the no-break ones (U+00A0, U+202F)
// too, each with whether a no-break space comes before it; "*" left out.
struct Token {
    std::string text;
    bool noBreakBefore;
};
std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    std::string word;
    bool noBreak = false, pendingNoBreak = false;
    const auto end = [&] {
        if (!word.empty()) tokens.push_back({word, pendingNoBreak});
        word.clear();
        pendingNoBreak = noBreak;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t nbsp = text.compare(i, 2, "\u00a0") == 0 ? 2 : text.compare(i, 3, "\u202f") == 0 ? 3 : 0;
        if (nbsp > 0 || text[i] == ' ' || text[i] == '\n') {
            noBreak = nbsp > 0;
            end();
            i += nbsp > 0 ? nbsp - 1 : 0;
        } else if (text[i] != '*') {
            if (word.empty()) pendingNoBreak = noBreak, noBreak = false;
            word += text[i];
        }
    }
    noBreak = false;
    end();
    return tokens;
}

class ProseBreaks : public EveryLesson {};

// Every page of every lesson in each translation, on the 640-pixel screen
// and the two 320-pixel ones: the rows of prose a translated message is
// drawn in never end at one of its no-break spaces, and its last row is not
// one word alone where the word before it fits beside it within the margin.
TEST_P(ProseBreaks, NoRowEndsAtANoBreakSpaceNorLeavesAWordAloneThatNeedNot) {
    std::vector<std::vector<Token>> messages;
    for (const CatalogueMessage& m : CatalogueMessages(GetParam().language))
        if (m.translation.find(' ') != std::string::npos) messages.push_back(Tokens(m.translation));
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        DrawAlone(lesson().pages[p]);
        // The rows of prose: texts in the prose face set from the left and
        // top, those on one baseline one row.
        struct Row {
            int x, y, size;
            std::string text;
        };
        std::vector<Row> rows;
        for (const headless::Recorded& r : headless::Record()) {
            const TraceEvent& e = r.event;
            if (e.kind == TraceEvent::Key) break;
            if (e.kind != TraceEvent::Text || e.font != TriplexFont || e.justV != TopText || e.justH != LeftText) continue;
            if (!rows.empty() && rows.back().y == e.y && e.x > rows.back().x) rows.back().text += " " + e.text;
            else rows.push_back({e.x, e.y, e.size, e.text});
        }
        std::vector<std::vector<Token>> rowTokens;
        for (const Row& row : rows) rowTokens.push_back(Tokens(row.text));
        for (size_t r = 0; r < rows.size();) {
            // The message drawn from this row on, over the most rows: the
            // token where each of its rows begins.
            std::vector<size_t> best;
            const std::vector<Token>* message = nullptr;
            for (const std::vector<Token>& m : messages) {
                std::vector<size_t> starts;
                size_t t = 0;
                for (size_t k = r; k < rows.size() && t < m.size(); ++k) {
                    starts.push_back(t);
                    for (const Token& token : rowTokens[k]) {
                        if (t >= m.size() || m[t].text != token.text) { t = m.size() + 1; break; }
                        ++t;
                    }
                }
                if (t == m.size() && (message == nullptr || m.size() > message->size())) message = &m, best = starts;
            }
            if (message == nullptr) { ++r; continue; }
            std::string shown;
            for (size_t k = r; k < r + best.size(); ++k) shown += (k > r ? " / " : "") + rows[k].text;
            for (size_t k = 1; k < best.size(); ++k)
                EXPECT_FALSE((*message)[best[k]].noBreakBefore)
                    << "a row ends at a no-break space: \"" << shown << "\"";
            // The last row one word (no space of any kind in it) after a row
            // of two words or more: the last of those must not fit beside it.
            const Row& last = rows[r + best.size() - 1];
            if (best.size() > 1 && rowTokens[r + best.size() - 1].size() == 1) {
                const std::string& before = rows[r + best.size() - 2].text;
                const std::size_t space = before.rfind(' ');
                if (space != std::string::npos) {
                    SetTextStyle(TriplexFont, HorizDir, last.size);
                    const std::string together = before.substr(space + 1) + " " + last.text;
                    EXPECT_GT(TextWidth(together.c_str()), GetMaxX() - 4 - last.x)
                        << "\"" << last.text << "\" alone on the last row, though \"" << together
                        << "\" fits: \"" << shown << "\"";
                }
            }
            r += best.size();
        }
    }
}

std::vector<LessonOnScreen> EveryLessonTranslatedOnThreeScreens() {
    std::vector<LessonOnScreen> cases;
    for (const char* language : Languages())
        if (std::string(language) != "en")
            for (size_t i = 0; i < Lessons().size(); ++i)
                for (const char* adapter : {"vga", "cga", "cga4"}) cases.push_back({i, adapter, language});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ProseBreaks, testing::ValuesIn(EveryLessonTranslatedOnThreeScreens()),
                         LessonCaseName);

// ---- every page on every screen ----

// The screens of a page as the pupil sees each at its footer.
void KeepScreen(void* ctx) {
    if (const device::Framebuffer* screen = headless::Screen())
        static_cast<std::vector<std::vector<uint8_t>>*>(ctx)->push_back(screen->pixels);
}

class EveryLessonFooter : public EveryLesson {};

// Whether the picture holds ink inside the box.
bool InkIn(const std::vector<uint8_t>& pixels, const Box& b) {
    const int w = GetMaxX() + 1;
    for (int y = std::max(b.y1, 0); y <= std::min(b.y2, GetMaxY()); ++y)
        for (int x = std::max(b.x1, 0); x <= std::min(b.x2, GetMaxX()); ++x)
            if (pixels[static_cast<size_t>(y) * w + x] != 0) return true;
    return false;
}

// Each page shown as the lesson shows it (ShowPage), on every screen: on
// each of its screens, from the footer's band (FooterClearance rows above
// the footer's box) to the bottom, the picture holds exactly the footer
// drawn alone; every text and shape stands whole above the band, with its
// ink in the picture, nothing runs into anything else; and the screens show
// the page's steps in its own order, each once where it is introduced: each
// screen draws first some of what the screens before it drew (the rows its
// steps go on with) and then the page's next steps, none left out, the
// first screen standing as the page and every later one with the page's
// rows in their order from the top down, each moved up (x unchanged). On
// the tall screens a page is one screen.
TEST_P(EveryLessonFooter, EveryPageShowsAllOfItselfOnItsScreensAboveTheFooter) {
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // What the page draws, at the page's own positions.
        DrawAlone(lesson().pages[p]);
        std::vector<TraceEvent> wanted;
        for (const headless::Recorded& r : headless::Record())
            if ((r.event.kind == TraceEvent::Text || IsShape(r.event)) && r.event.text != Tr(ContinueFooter))
                wanted.push_back(r.event);
            else if (r.event.kind == TraceEvent::Key)
                break;

        headless::ClearRecord();
        std::vector<std::vector<uint8_t>> pictures;
        headless::SetKeyWaitHook(KeepScreen, &pictures);
        headless::PushKeys(std::string(8, '\r'));
        ShowPage(lesson().pages[p]);
        headless::SetKeyWaitHook(nullptr, nullptr);
        const std::vector<Page> screens = SplitPages(true);
        ASSERT_EQ(screens.size(), pictures.size());
        // What each screen drew, in order.
        std::vector<std::vector<TraceEvent>> drawn(1);
        for (const headless::Recorded& r : headless::Record())
            if (r.event.kind == TraceEvent::Key) drawn.emplace_back();
            else if ((r.event.kind == TraceEvent::Text || IsShape(r.event)) && r.event.text != Tr(ContinueFooter))
                drawn.back().push_back(r.event);
        if (GetMaxY() + 1 >= 348) {
            EXPECT_EQ(screens.size(), 1u) << "a tall screen shows the page on one screen";
        }

        const TraceEvent footer = screens[0].texts.back();
        ASSERT_EQ(footer.text, Tr(ContinueFooter));
        const int band = FooterTop() - FooterClearance;
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, GetMaxX(), GetMaxY());
        SetTextJustify(LeftText, BottomText);
        SetColor(footer.color);
        OutTextXY(footer.x, footer.y, footer.text);
        const std::vector<uint8_t> alone = headless::Screen()->pixels;
        const size_t bandStart = static_cast<size_t>(band) * (GetMaxX() + 1);

        // The same piece, its columns as on the page, whichever its kind records;
        // and the row a piece starts on.
        const auto same = [](const TraceEvent& page, const TraceEvent& screen) {
            return page.kind == screen.kind && page.text == screen.text && page.x == screen.x &&
                   page.left == screen.left && page.x1 == screen.x1 && page.x2 == screen.x2;
        };
        const auto row = [](const TraceEvent& e) { return e.kind == TraceEvent::Text ? e.y : e.y1; };
        size_t next = 0;  // the page's first step not yet shown
        for (size_t k = 0; k < screens.size(); ++k) {
            SCOPED_TRACE("screen " + std::to_string(k + 1) + " of " + std::to_string(screens.size()));
            const std::vector<uint8_t>& picture = pictures[k];
            EXPECT_TRUE(std::equal(picture.begin() + bandStart, picture.end(), alone.begin() + bandStart))
                << "pixels of the page in the footer's band (it starts on row " << band << ")";
            EXPECT_EQ(LayoutFaults(screens[k]), std::vector<std::string>{});

            // The screen's clearing (a black bar over the whole screen) belongs to no page.
            std::vector<TraceEvent> shown;
            for (const TraceEvent& e : drawn[k])
                if (!(e.kind == TraceEvent::Bar && e.fillColor == 0 && e.x1 == 0 && e.y1 == 0)) shown.push_back(e);
            // Its own steps: the longest run at its end that is the page's next.
            size_t fresh = shown.size();
            for (size_t f = 0; f < shown.size() && fresh == shown.size(); ++f) {
                bool run = next + (shown.size() - f) <= wanted.size();
                for (size_t j = f; run && j < shown.size(); ++j) run = same(wanted[next + j - f], shown[j]);
                if (run) fresh = f;
            }
            // What comes before them is shown again, in the page's order.
            std::vector<std::pair<int, int>> rows;  // per piece shown: its top on the page and on the screen
            size_t from = 0;
            for (size_t j = 0; j < shown.size(); ++j) {
                const TraceEvent& e = shown[j];
                const Box box = e.kind == TraceEvent::Text ? TextBox(e) : ShapeBox(e);
                EXPECT_LT(box.y2, band) << "\"" << e.text << "\" at " << Show(box) << " reaches the footer's band";
                if (!(e.kind == TraceEvent::Bar && e.fillColor == 0)) {
                    EXPECT_TRUE(InkIn(picture, box)) << "no ink of \"" << e.text << "\" at " << Show(box);
                }
                size_t i = j >= fresh ? next + (j - fresh) : from;
                if (j < fresh) {
                    while (i < next && !same(wanted[i], e)) ++i;
                    if (i == next) {
                        ADD_FAILURE() << "\"" << e.text << "\" at " << Show(box)
                                      << " is not the page's next step nor shown before, or out of order";
                        continue;
                    }
                    from = i + 1;
                }
                const int shift = row(wanted[i]) - row(e);
                if (k == 0) {
                    EXPECT_EQ(shift, 0) << "the first screen stands as the page: \"" << e.text << "\"";
                }
                EXPECT_GE(shift, 0) << "\"" << e.text << "\" moved down";
                const Box at = e.kind == TraceEvent::Text ? TextBox(wanted[i]) : ShapeBox(wanted[i]);
                rows.push_back({at.y1, box.y1});
            }
            EXPECT_TRUE(k == 0 || fresh < shown.size()) << "a screen with no step of its own";
            next += shown.size() - fresh;
            std::sort(rows.begin(), rows.end());
            for (size_t j = 1; j < rows.size(); ++j)
                EXPECT_LE(rows[j - 1].second, rows[j].second) << "rows out of the page's order, at page row "
                                                              << rows[j].first;
        }
        EXPECT_EQ(next, wanted.size()) << "steps of the page on none of its screens, from \""
                                       << (next < wanted.size() ? wanted[next].text : "") << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryLessonFooter, testing::ValuesIn(EveryLessonOnEveryScreen(Languages())),
                         LessonCaseName);

// ---- the screens of 200 lines ----

std::vector<LessonOnScreen> EveryLessonOnShortScreens() {
    std::vector<LessonOnScreen> cases;
    for (const char* language : Languages())
        for (size_t i = 0; i < Lessons().size(); ++i)
            for (const char* adapter : {"cga", "cga4"}) cases.push_back({i, adapter, language});
    return cases;
}

class ShortScreenLesson : public EveryLesson {};

// Whether a text is a typeset item (a digit, a sign, a choice's label)
// rather than prose or a step label.
bool IsItem(const TraceEvent& e) { return e.kind == TraceEvent::Text && e.text.size() <= 2; }

// What a screen shows besides prose: a shape drawn (a fraction's bar, an
// answer blank, a drawing) or a typeset item.
bool ShowsMoreThanProse(const Page& screen) {
    for (const TraceEvent& e : screen.drawn)
        if ((IsShape(e) && e.fillColor != 0) || e.kind == TraceEvent::Line || IsItem(e)) return true;
    return false;
}

// Whether a screen shows an answer blank: a level line.
bool ShowsBlank(const Page& screen) {
    return std::any_of(screen.shapes.begin(), screen.shapes.end(),
                       [](const TraceEvent& e) { return e.kind == TraceEvent::Line && e.y1 == e.y2; });
}

// The lessons as they read on a screen of 200 lines, page by page: a screen
// after a page's first that shows a row of a working going on under its "="
// column shows the working's row that it goes on from (its "=" in that
// column, with what stands left of it); from the first screen with a
// fraction on (the quiz's have them all) no screen shows prose alone, but
// for the instructions page's first; and the instructions page's last pause,
// before the letter pressed, runs on a screen that shows the sample.
TEST_P(ShortScreenLesson, SecondScreensShowTheirWorkingAndNoneShowsProseAlone) {
    bool fractionsBegun = false;
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        headless::ClearRecord();
        headless::PushKeys(std::string(8, '\r'));
        ShowPage(lesson().pages[p]);
        const std::vector<Page> screens = SplitPages(true);
        // The instructions page: the last, with its sample's answer blank.
        const bool instructions = p + 1 == lesson().pages.size() && std::any_of(screens.begin(), screens.end(), ShowsBlank);
        for (size_t k = 0; k < screens.size(); ++k) {
            SCOPED_TRACE("screen " + std::to_string(k + 1) + " of " + std::to_string(screens.size()));
            const Page& screen = screens[k];
            if (fractionsBegun && !(instructions && k == 0)) {
                EXPECT_TRUE(ShowsMoreThanProse(screen)) << "prose alone, from \"" << screen.texts.front().text << "\"";
            }
            for (const TraceEvent& e : screen.shapes) fractionsBegun = fractionsBegun || e.kind == TraceEvent::Bar;
            for (const TraceEvent& sign : screen.texts) {
                if (k == 0 || sign.text != "=") continue;
                const auto onRow = [&](const TraceEvent& e, const TraceEvent& on) {
                    return IsItem(e) && e.x < on.x && std::abs(e.y - on.y) <= on.textH;
                };
                if (std::any_of(screen.texts.begin(), screen.texts.end(),
                                [&](const TraceEvent& e) { return onRow(e, sign); }))
                    continue;  // not the first item of its row
                const bool workingShown =
                    std::any_of(screen.texts.begin(), screen.texts.end(), [&](const TraceEvent& head) {
                        return head.text == "=" && head.x == sign.x && head.y < sign.y &&
                               std::any_of(screen.texts.begin(), screen.texts.end(),
                                           [&](const TraceEvent& e) { return onRow(e, head); });
                    });
                EXPECT_TRUE(workingShown) << "a row under the \"=\" at x = " << sign.x << ", y = " << sign.y
                                          << " without the row it goes on from";
            }
        }
        if (instructions) {
            // Where the last pause ran: on the screen whose pauses hold it.
            size_t last = screens.size();
            for (size_t k = 0; k < screens.size(); ++k)
                if (!screens[k].pauses.empty()) last = k;
            ASSERT_LT(last, screens.size());
            EXPECT_TRUE(ShowsBlank(screens[last])) << "the pause before the letter runs without the sample's answer blank";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShortScreens, ShortScreenLesson, testing::ValuesIn(EveryLessonOnShortScreens()),
                         LessonCaseName);

// ---- the whole program ----

class EveryLessonProgram : public LessonProgramTest {
protected:
    void SetUp() override {
        LessonProgramTest::SetUp();
        ChooseLanguageByLocale(GetParam().language);
        for (const AdapterCase& a : AllAdapters())
            if (a.setting == std::string(GetParam().adapter)) screen = a;
    }
    void TearDown() override {
        LessonProgramTest::TearDown();
        unsetenv("LANGUAGE");
        unsetenv("LANG");
        SetLanguage("en");
    }

    AdapterCase screen{};
};

// The lesson as its program runs it, with a pupil who presses Enter at every
// prompt and finds each right letter: title page, every lesson page, the quiz
// with five right answers, the score page, and exit code 0.
//
// Read from the picture as the run goes: everything drawn has its ink on the
// screen right after it is drawn, and every footer's band holds the footer
// alone (see InkWatch), with a wrong try ("0") before the letters at every
// question, so that both answers' feedback shows.
TEST_P(EveryLessonProgram, RunsFromTitleToScorePageAndExitsWithZero) {
    Typist typist;
    typist.wrongFirst = true;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    InkWatch watch;
    headless::SetRecordHook(WatchInk, &watch);
    const int code = ExitCodeOf([&] { RunLesson(*lesson().record, ListedTallPages()); });
    headless::SetRecordHook(nullptr, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(CurrentLanguage(), GetParam().language);
    EXPECT_EQ(watch.faults, std::vector<std::string>{});

    // Every text, bar, rectangle and line on the screen, a text's box both as
    // placed by its justification and as the device took it. A page takes
    // more than one screen (and footer) only on a screen of fewer than 348
    // lines.
    const bool tall = screen.height >= 348;
    size_t footers = 0;
    const int maxX = screen.width - 1, maxY = screen.height - 1;
    std::vector<TraceEvent> texts;
    std::vector<std::string> milestones;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (IsShape(e)) {
            const Box box = ShapeBox(e);
            EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= maxX && box.y2 <= maxY) << "shape at " << Show(box);
        }
        if (e.kind != TraceEvent::Text) continue;
        texts.push_back(e);
        const Box box = TextBox(e);
        EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= maxX && box.y2 <= maxY)
            << '"' << e.text << "\" at " << Show(box);
        EXPECT_TRUE(e.left >= 0 && e.top >= 0 && e.left + e.textW <= maxX + 1 && e.top + e.textH <= maxY + 1)
            << '"' << e.text << "\" taken at (" << e.left << "," << e.top << ")";
        const std::string& t = e.text;
        if (t == Tr(ContinueFooter)) ++footers;
        if (t == lesson().title || (t == Tr(ContinueFooter) && footers == 1) || t == Tr(QuizHeader) ||
            t == Tr("Great Job!!!") || t == Tr("Your score was") || t == Tr("Press <Enter> to exit:"))
            milestones.push_back(t);
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, lesson().title);
    EXPECT_EQ(texts.back().text, Tr("Press <Enter> to exit:"));
    // The title page and every lesson page end with a footer.
    if (tall) {
        EXPECT_EQ(footers, 1 + lesson().pages.size());
    }
    else {
        EXPECT_GE(footers, 1 + lesson().pages.size());
    }
    std::vector<std::string> wanted = {lesson().title, Tr(ContinueFooter), Tr(QuizHeader)};
    for (int question = 0; question < 5; ++question) wanted.push_back(Tr("Great Job!!!"));
    EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                            [](const TraceEvent& e) { return e.text == Tr("Sorry...try again"); }),
              5);  // one wrong try at least at each question
    wanted.push_back(Tr("Your score was"));
    wanted.push_back(Tr("Press <Enter> to exit:"));
    EXPECT_EQ(milestones, wanted);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryLessonProgram, testing::ValuesIn(EveryLessonOnEveryScreen(Languages())),
                         LessonCaseName);

}  // namespace
