// lessons_test.cpp - every lesson of lessons.h on every screen of 348 lines or
// more, the screens its pages are laid out for: no text, bar, square or line
// of any page or quiz question leaves the screen or runs into another, so a
// new or taller page cannot quietly break the fit. And on every screen, the
// short ones too, each page leaves the footer's band to the footer, and the
// whole program runs from its title to its score page and exits with zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "lessons.h"
#include "page_reader.h"
#include "runtime/lesson.h"
#include "runtime/page.h"
#include "runtime/quiz.h"
#include "test_support.h"

namespace {

using namespace page_reader;

struct LessonOnScreen {
    size_t lesson;  // index into Lessons()
    const char* adapter;
};

void PrintTo(const LessonOnScreen& c, std::ostream* os) { *os << Lessons()[c.lesson].name << " on " << c.adapter; }

std::vector<LessonOnScreen> EveryLessonOnTallScreens() {
    std::vector<LessonOnScreen> cases;
    for (size_t i = 0; i < Lessons().size(); ++i)
        for (const char* adapter : {"vga", "ega", "herc", "att", "pc3270"}) cases.push_back({i, adapter});
    return cases;
}

class EveryLesson : public testing::TestWithParam<LessonOnScreen> {
protected:
    void SetUp() override { StartHeadless(GetParam().adapter); }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        CloseGraph();
        headless::Reset();
    }
    const LessonEntry& lesson() const { return Lessons()[GetParam().lesson]; }
};

// The list of pages is the lesson's own: the pages run one by one make as
// many pages as the lesson shows in one run, in the same order.
TEST_P(EveryLesson, PageListMatchesTheLesson) {
    headless::PushKeys(std::string(lesson().pages.size(), '\r'));
    lesson().showPages();
    const std::vector<Page> whole = SplitPages();
    ASSERT_EQ(whole.size(), lesson().pages.size());
    for (size_t p = 0; p < whole.size(); ++p) {
        headless::ClearRecord();
        headless::PushKeys("\r");
        lesson().pages[p]();
        const std::vector<Page> alone = SplitPages();
        ASSERT_EQ(alone.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(alone[0].texts.front().text, whole[p].texts.front().text) << "page " << p + 1;
    }
}

TEST_P(EveryLesson, NoPageLeavesTheScreenOrOverlaps) {
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        headless::ClearRecord();
        headless::PushKeys("\r");
        lesson().pages[p]();
        const std::vector<Page> pages = SplitPages();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(LayoutFaults(pages[0]), std::vector<std::string>{});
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
        try {
            RunQuiz(*lesson().questions);
        } catch (const headless::ProgramExit&) {
        }
        headless::SetKeyWaitHook(nullptr, nullptr);
        const std::vector<Page> questions = SplitQuestions();
        ASSERT_EQ(questions.size(), 5u);
        for (size_t q = 0; q < questions.size(); ++q)
            EXPECT_EQ(LayoutFaults(questions[q]), std::vector<std::string>{}) << "question " << q + 1;
        StartHeadless(GetParam().adapter);  // the quiz ended the program
    }
}

INSTANTIATE_TEST_SUITE_P(TallScreens, EveryLesson, testing::ValuesIn(EveryLessonOnTallScreens()),
                         [](const testing::TestParamInfo<LessonOnScreen>& info) {
                             return std::string(Lessons()[info.param.lesson].name) + "_" + info.param.adapter;
                         });

// ---- the footer's band ----

// The screen as it stands when the page waits for Enter under its footer.
void KeepScreen(void* ctx) {
    if (const device::Framebuffer* screen = headless::Screen())
        *static_cast<device::Framebuffer*>(ctx) = *screen;
}

class EveryLessonFooter : public EveryLesson {};

std::vector<LessonOnScreen> EveryLessonOnEveryScreen() {
    std::vector<LessonOnScreen> cases;
    for (size_t i = 0; i < Lessons().size(); ++i)
        for (const AdapterCase& a : AllAdapters()) cases.push_back({i, a.setting});
    return cases;
}

// From the footer's band (FooterClearance rows above the footer's box) to the
// bottom of the screen, each finished page shows exactly the footer drawn
// alone: nothing of the page runs into it, even where the screen is too short
// for the page. On the tall screens nothing of a page is left out for it.
//
// Where something is left out, the page is cut whole by rows: from the row
// at which it was cut down, the page shows the footer alone; no row is left
// in part (the rows of every item left out hold nothing of the page, so no
// sign stands without its fractions); and everything shown stands above the
// cut, whole.
TEST_P(EveryLessonFooter, EveryPageLeavesTheFootersBandToTheFooter) {
    for (size_t p = 0; p < lesson().pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        headless::ClearRecord();
        device::Framebuffer page;
        headless::SetKeyWaitHook(KeepScreen, &page);
        headless::PushKeys("\r");
        lesson().pages[p]();
        headless::SetKeyWaitHook(nullptr, nullptr);
        const std::vector<Page> pages = SplitPages();
        ASSERT_EQ(pages.size(), 1u);
        const TraceEvent& footer = pages[0].texts.back();
        ASSERT_EQ(footer.text, ContinueFooter);
        if (GetMaxY() + 1 >= 348) {
            for (const TraceEvent& e : pages[0].texts) EXPECT_FALSE(e.leftOut) << "\"" << e.text << "\" left out";
            for (const TraceEvent& e : pages[0].shapes) EXPECT_FALSE(e.leftOut) << "a shape left out";
        }

        const int band = FooterTop() - FooterClearance;
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, GetMaxX(), GetMaxY());
        SetTextJustify(LeftText, BottomText);
        SetColor(footer.color);
        OutTextXY(footer.a, footer.b, footer.text);
        const device::Framebuffer& alone = *headless::Screen();
        ASSERT_EQ(page.pixels.size(), alone.pixels.size());
        // Rows from `from` to `to` that hold anything but the footer drawn alone.
        auto firstStrayRow = [&](int from, int to) {
            for (int y = std::max(from, 0); y <= std::min(to, GetMaxY()); ++y)
                for (int x = 0; x <= GetMaxX(); ++x) {
                    const size_t i = static_cast<size_t>(y) * alone.width + x;
                    if (page.pixels[i] != alone.pixels[i]) return y;
                }
            return -1;
        };
        EXPECT_EQ(firstStrayRow(band, GetMaxY()), -1)
            << "pixels of the page in the footer's band (it starts on row " << band << ")";

        std::vector<Box> leftOut, shown;
        for (const std::vector<TraceEvent>* list : {&pages[0].texts, &pages[0].shapes})
            for (const TraceEvent& e : *list) {
                if (&e == &footer) continue;
                (e.leftOut ? leftOut : shown).push_back(list == &pages[0].texts ? TextBox(e) : ShapeBox(e));
            }
        // What lies wholly in the band is left out without a cut.
        int cut = band;
        for (int row : pages[0].cuts) cut = std::min(cut, row);
        EXPECT_EQ(firstStrayRow(cut, GetMaxY()), -1) << "pixels of the page below its cut on row " << cut;
        for (const Box& b : leftOut)
            EXPECT_EQ(firstStrayRow(b.y1, b.y2), -1) << "a row in part: something left out at " << Show(b);
        // What was drawn below the cut before it was made is gone (see above).
        for (const Box& b : shown)
            EXPECT_FALSE(b.y1 < cut && b.y2 >= cut) << "shown at " << Show(b) << " across the cut on row " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryLessonFooter, testing::ValuesIn(EveryLessonOnEveryScreen()),
                         [](const testing::TestParamInfo<LessonOnScreen>& info) {
                             return std::string(Lessons()[info.param.lesson].name) + "_" + info.param.adapter;
                         });

// ---- the whole program ----

class EveryLessonProgram : public testing::TestWithParam<LessonOnScreen> {
protected:
    void SetUp() override {
        headless::Reset();
        setenv("LESSONKIT_ADAPTER", GetParam().adapter, 1);
        for (const AdapterCase& a : AllAdapters())
            if (a.setting == std::string(GetParam().adapter)) screen = a;
    }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        headless::Reset();
    }
    const LessonEntry& lesson() const { return Lessons()[GetParam().lesson]; }

    AdapterCase screen{};
};

// The lesson as its program runs it, with a pupil who presses Enter at every
// prompt and finds each right letter: title page, every lesson page, the quiz
// with five right answers, the score page, and exit code 0.
TEST_P(EveryLessonProgram, RunsFromTitleToScorePageAndExitsWithZero) {
    Typist typist;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    int code = -1;
    try {
        RunLesson(lesson().title, lesson().showPages, lesson().questions);
    } catch (const headless::ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, 0);

    // Every text, bar, rectangle and line on the screen: all of them where the
    // screen has the 348 lines or more that the pages are laid out for, on a
    // shorter one all that was not left out. A text's box both as placed by
    // its justification and as the device took it.
    const bool tall = screen.height >= 348;
    const int maxX = screen.width - 1, maxY = screen.height - 1;
    std::vector<TraceEvent> texts;
    std::vector<std::string> milestones;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        const bool drawn = tall || !e.leftOut;
        if (drawn && (e.kind == TraceEvent::Bar || e.kind == TraceEvent::Rectangle || e.kind == TraceEvent::Line)) {
            const Box box = ShapeBox(e);
            EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= maxX && box.y2 <= maxY) << "shape at " << Show(box);
        }
        if (e.kind != TraceEvent::Text) continue;
        texts.push_back(e);
        if (drawn) {
            const Box box = TextBox(e);
            EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= maxX && box.y2 <= maxY)
                << '"' << e.text << "\" at " << Show(box);
            EXPECT_TRUE(e.c >= 0 && e.d >= 0 && e.c + e.textW <= maxX + 1 && e.d + e.textH <= maxY + 1)
                << '"' << e.text << "\" taken at (" << e.c << "," << e.d << ")";
        }
        const std::string& t = e.text;
        if (t == lesson().title || t == ContinueFooter || t == QuizHeader || t == "Great Job!!!" ||
            t == "Your score was" || t == "Press <Enter> to exit:")
            milestones.push_back(t);
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, lesson().title);
    EXPECT_EQ(texts.back().text, "Press <Enter> to exit:");
    std::vector<std::string> wanted = {lesson().title};
    for (size_t page = 0; page < 1 + lesson().pages.size(); ++page)
        wanted.push_back(ContinueFooter);  // the title page and every lesson page
    wanted.push_back(QuizHeader);
    for (int question = 0; question < 5; ++question) wanted.push_back("Great Job!!!");
    wanted.push_back("Your score was");
    wanted.push_back("Press <Enter> to exit:");
    EXPECT_EQ(milestones, wanted);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryLessonProgram, testing::ValuesIn(EveryLessonOnEveryScreen()),
                         [](const testing::TestParamInfo<LessonOnScreen>& info) {
                             return std::string(Lessons()[info.param.lesson].name) + "_" + info.param.adapter;
                         });

}  // namespace
