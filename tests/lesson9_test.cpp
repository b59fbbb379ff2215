// lesson9_test.cpp - the Level 9 lesson on the headless device: every outcome
// of the problem draws, the complex fraction and the problem on the quiz page
// placed from measured text sizes, and a whole run of the program on every
// adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "device/headless/headless.h"
#include "graph/console.h"
#include "graph/graph.h"
#include "lesson9/lesson9.h"
#include "runtime/lesson.h"
#include "runtime/page.h"
#include "test_support.h"

namespace {

using device::TraceEvent;

// ---- problems ----

std::string Show(const Level9Problem& p) {
    return std::to_string(p.Multiplier) + " X " + std::to_string(p.Upper.numerator) + "/" +
           std::to_string(p.Upper.denominator) + " / " + std::to_string(p.Lower.numerator) + "/" +
           std::to_string(p.Lower.denominator);
}

std::string Show(const AnswerValue& a) {
    return std::to_string(a.whole) + " " + std::to_string(a.numerator) + "/" + std::to_string(a.denominator);
}

// Every outcome of the draws: b, a, d, c and w.
std::vector<Level9Problem> AllProblems() {
    std::vector<Level9Problem> all;
    for (int b = 2; b <= 4; ++b)
        for (int a = 1; a <= b - 1; ++a)
            for (int d = 3; d <= 5; ++d)
                for (int c = 2; c <= d - 1; ++c)
                    for (int w = 1; w <= 3; ++w) all.push_back({w, {a, b}, {c, d}});
    return all;
}

TEST(Lesson9Answers, EveryDrawOutcomeGivesTheExactQuotientInLowestTermsAndNeverAWholeNumber) {
    int redrawn = 0;
    std::set<std::tuple<int, int, int>> answers;
    AnswerValue largest{0, 1, 99}, smallest{9, 1, 2};
    auto less = [](const AnswerValue& x, const AnswerValue& y) {
        return (x.whole * x.denominator + x.numerator) * y.denominator <
               (y.whole * y.denominator + y.numerator) * x.denominator;
    };
    const std::vector<Level9Problem> all = AllProblems();
    for (const Level9Problem& p : all) {
        SCOPED_TRACE(Show(p));
        const int top = p.Multiplier * p.Upper.numerator * p.Lower.denominator;  // flipped and multiplied
        const int bottom = p.Upper.denominator * p.Lower.numerator;
        const AnswerValue a = Level9Answer(p);
        if (top % bottom == 0) {
            EXPECT_EQ(Show(a), std::to_string(top / bottom) + " 0/1");  // drawn again
            ++redrawn;
            continue;
        }
        EXPECT_EQ((a.whole * a.denominator + a.numerator) * bottom, top * a.denominator) << Show(a);
        EXPECT_GE(a.numerator, 1);
        EXPECT_LT(a.numerator, a.denominator);
        EXPECT_EQ(std::gcd(a.numerator, a.denominator), 1) << Show(a);
        EXPECT_LE(a.whole, 5);
        EXPECT_LE(a.numerator, 15);
        EXPECT_LE(a.denominator, 16);
        answers.insert({a.whole, a.numerator, a.denominator});
        if (less(largest, a)) largest = a;
        if (less(a, smallest)) smallest = a;
    }
    EXPECT_EQ(all.size(), 108u);
    EXPECT_EQ(redrawn, 21);
    EXPECT_EQ(answers.size(), 31u);
    EXPECT_EQ(Show(largest), "5 5/8");
    EXPECT_EQ(Show(smallest), "0 5/16");
}

TEST(Lesson9Answers, WorkedExamples) {
    const struct {
        Level9Problem problem;
        const char* answer;  // "whole numerator/denominator"; numerator 0: a whole number
    } cases[] = {
        {{3, {3, 4}, {2, 5}}, "5 5/8"},   // P = 45, Q = 8: the largest
        {{1, {3, 4}, {4, 5}}, "0 15/16"}, // two-digit parts, no whole part
        {{1, {2, 4}, {2, 3}}, "0 3/4"},   // 6/8 reduced at k = 2
        {{2, {1, 2}, {2, 4}}, "2 0/1"},   // P = Q = 4 after one whole: drawn again
        {{2, {2, 3}, {3, 4}}, "1 7/9"},   // 16/9
        {{1, {1, 4}, {4, 5}}, "0 5/16"},  // the smallest
        {{1, {1, 2}, {2, 3}}, "0 3/4"},   // nothing to reduce
        {{3, {2, 4}, {2, 4}}, "3 0/1"},   // a whole number from P = 24, Q = 8
        {{2, {3, 4}, {2, 3}}, "2 1/4"},   // 18/8 reduced to 9/4
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Level9Answer(c.problem)), c.answer) << Show(c.problem);
}

// The draws come in a fixed order (b, a, d, c, w), a whole-number quotient is
// drawn again, and the quiz's own draws for the same question follow directly.
TEST(Lesson9Answers, GeneratorDrawsInOrderAndRedrawsWholeNumbers) {
    int seedsWithRedraw = 0;
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 20000; ++seed) {
        RandSeed(seed);
        Level9Problem expected;
        int attempts = 0;
        do {
            ++attempts;
            expected.Upper.denominator = Random(3) + 2;
            expected.Upper.numerator = Random(expected.Upper.denominator - 1) + 1;
            expected.Lower.denominator = Random(3) + 3;
            expected.Lower.numerator = Random(expected.Lower.denominator - 2) + 2;
            expected.Multiplier = Random(3) + 1;
        } while (expected.Multiplier * expected.Upper.numerator * expected.Lower.denominator %
                     (expected.Upper.denominator * expected.Lower.numerator) ==
                 0);
        const int nextDraw = Random(1000);
        if (attempts > 1) ++seedsWithRedraw;

        RandSeed(seed);
        const AnswerValue answer = Level9GenerateQuestion();
        ASSERT_EQ(Show(Level9CurrentProblem), Show(expected)) << "seed " << seed;
        EXPECT_EQ(Random(1000), nextDraw) << "seed " << seed;
        EXPECT_EQ(Show(answer), Show(Level9Answer(expected)));
        seen.insert(Show(expected));
    }
    EXPECT_GT(seedsWithRedraw, 0);
    EXPECT_EQ(seen.size(), 87u);  // every problem that is asked turns up
}

// ---- the complex fraction and the problem on the quiz page ----

// What was drawn since the record was cleared, one line per text, bar or
// line, in drawing order: "3 (x,y)", "bar (x1,y1)-(x2,y2)", "line ...".
std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    auto point = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (e.kind == TraceEvent::Text) out.push_back(e.text + " " + point(e.a, e.b));
        if (e.kind == TraceEvent::Bar) out.push_back("bar " + point(e.a, e.b) + "-" + point(e.c, e.d));
        if (e.kind == TraceEvent::Line) out.push_back("line " + point(e.a, e.b) + "-" + point(e.c, e.d));
    }
    return out;
}

std::string At(const std::string& text, int x, int y) {
    return text + " (" + std::to_string(x) + "," + std::to_string(y) + ")";
}
std::string BarAt(int x1, int y1, int x2, int y2) {
    return "bar (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
           std::to_string(y2) + ")";
}

// The complex fraction u/v over p/q at (x, y), from the measured metrics
// lineHeight, digitWidth: the upper fraction, the 4-pixel main bar from
// x = 12 to 8 pixels past the fractions, the lower fraction.
std::vector<std::string> ComplexFraction(int x, int y, int lh, int dw, const char* u, const char* v,
                                         const char* p, const char* q) {
    return {At(u, x, y),
            BarAt(x, y + lh, x + dw, y + lh + 2),
            At(v, x, y + lh + 2),
            BarAt(12, y + 2 * lh + 2, x + dw + 8, y + 2 * lh + 5),
            At(p, x, y + 2 * lh + 5),
            BarAt(x, y + 3 * lh + 5, x + dw, y + 3 * lh + 7),
            At(q, x, y + 3 * lh + 7)};
}

class Lesson9Typesetting : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { StartHeadless(GetParam()); }
    void TearDown() override {
        CloseGraph();
        headless::Reset();
    }
};

// On a page of either size, where a row starts and where a multiplier and
// "X" come first: the bar reaches back to x = 12 from wherever the form
// stands, and the next item stands on the middle row, level with the bar.
TEST_P(Lesson9Typesetting, ComplexFractionStacksItsPartsAndLeavesTheCursorOnTheMiddleRow) {
    for (int size : {3, 4}) {
        for (int digitsBefore : {0, 4}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", x = 20 + " + std::to_string(digitsBefore) +
                         " DigitWidths");
            BeginPage(size);
            MeasureLineHeight("W");
            MeasureDigits("3");
            SetTextStyle(TriplexFont, HorizDir, size);
            const int lh = TextHeight("W") + 5, dw = TextWidth("3"), half = TextHeight("W") / 2;
            ASSERT_GT(dw, 0);
            const int x = 20 + digitsBefore * dw, y = 40;
            ExprCursor = {x, y};
            headless::ClearRecord();

            DrawComplexFraction({3, 7}, {4, 5});
            EXPECT_EQ(std::pair(ExprCursor.x, ExprCursor.y), std::pair(x + 2 * dw + 8, y + lh + 2));
            DrawInline("=");

            std::vector<std::string> want = ComplexFraction(x, y, lh, dw, "3", "7", "4", "5");
            want.push_back(At("=", x + 2 * dw + 8, y + lh + 2 + half));
            EXPECT_EQ(Drawn(), want);
        }
    }
}

// The quiz page's state: Triplex 4 with the quiz's own measurements.
void QuizPage() {
    BeginPage(4);
    MeasureLineHeight("L");
    MeasureDigits("0");
    headless::ClearRecord();
}

TEST_P(Lesson9Typesetting, ProblemStandsOneLineBelowTheCursorWithItsBlankCellAndAnswerRow) {
    const struct {
        Level9Problem problem;
        const char *w, *a, *b, *c, *d;
    } cases[] = {
        {{1, {1, 4}, {4, 5}}, "1", "1", "4", "4", "5"},  // the multiplier is drawn also when it is 1
        {{3, {3, 4}, {2, 5}}, "3", "3", "4", "2", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.problem));
        QuizPage();
        SetTextStyle(TriplexFont, HorizDir, 4);
        const int lh = TextHeight("L") + 5, dw = TextWidth("0"), half = TextHeight("W") / 2;
        const int y = 5 + 2 * lh;
        Level9CurrentProblem = c.problem;
        const ProblemLayout layout = Level9DrawProblem(y);

        const int top = y + lh;  // one line below the cursor
        const int fraction = 20 + 4 * dw, blankX = 20 + 8 * dw + 8;
        std::vector<std::string> want = {At(c.w, 20, top + half), At("X", 20 + 2 * dw, top + half)};
        for (const std::string& s : ComplexFraction(fraction, top, lh, dw, c.a, c.b, c.c, c.d)) want.push_back(s);
        want.push_back(At("=", fraction + 2 * dw + 8, top + lh + half + 2));
        const int blankY = top + 2 * lh + half + 4;
        want.push_back("line (" + std::to_string(blankX) + "," + std::to_string(blankY) + ")-(" +
                       std::to_string(blankX + dw) + "," + std::to_string(blankY) + ")");
        EXPECT_EQ(Drawn(), want);

        // The key is echoed on the row of "=", its box ending above the blank.
        EXPECT_EQ(std::pair(layout.Cell.x, layout.Cell.y), std::pair(blankX, top + lh + half + 2));
        EXPECT_LT(layout.Cell.y + lh, blankY);
        EXPECT_EQ(layout.answerRowY, top + 5 * lh);

        const int textColor = std::min(13, GetMaxColor());
        for (const headless::Recorded& r : headless::Record()) {
            const TraceEvent& e = r.event;
            if (e.kind == TraceEvent::Text || e.kind == TraceEvent::Line) {
                EXPECT_EQ(e.color, textColor) << e.text;
            }
            if (e.kind == TraceEvent::Bar) {
                EXPECT_EQ(e.fillColor, textColor);
            }
        }
    }
}

// Every problem asked has one-digit parts, so the blank and the key's cell
// stand at the same x for all of them.
TEST_P(Lesson9Typesetting, BlankStandsAtTheSameXForEveryProblem) {
    QuizPage();
    const int blankX = 20 + 8 * DigitWidth + 8;
    for (const Level9Problem& p : AllProblems()) {
        if (Level9Answer(p).numerator == 0) continue;
        Level9CurrentProblem = p;
        headless::ClearRecord();
        const ProblemLayout layout = Level9DrawProblem(5 + 2 * LineHeight);
        const std::vector<TraceEvent> lines = Events(TraceEvent::Line);
        ASSERT_EQ(lines.size(), 1u) << Show(p);
        EXPECT_EQ(std::tie(lines[0].a, lines[0].c, layout.Cell.x),
                  std::make_tuple(blankX, blankX + DigitWidth, blankX))
            << Show(p);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Lesson9Typesetting, testing::Values("vga", "ega", "herc", "cga4"));

// ---- the whole program ----

// Types Enter at every footer and, in the quiz, the letters A, B, C, D in
// turn from A for each question, so every question ends with its right
// letter.
struct Typist {
    size_t greatJobs = 0;
    int letter = 0;
};

void TypeNextKey(void* ctx) {
    Typist& typist = *static_cast<Typist*>(ctx);
    if (device::KeyPressed()) return;
    size_t greatJobs = 0;
    std::string last;
    for (const headless::Recorded& r : headless::Record()) {
        if (r.event.kind != TraceEvent::Text) continue;
        last = r.event.text;
        if (last == "Great Job!!!") ++greatJobs;
    }
    if (greatJobs != typist.greatJobs) typist = {greatJobs, 0};
    if (last.rfind("Press <Enter>", 0) == 0) {
        headless::PushKeys("\r");
    } else {
        headless::PushKeys(std::string(1, "ABCD"[typist.letter % 4]));
        ++typist.letter;
    }
}

class Lesson9Program : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        headless::Reset();
        setenv("LESSONKIT_ADAPTER", GetParam(), 1);
        for (const AdapterCase& a : AllAdapters())
            if (a.setting == std::string(GetParam())) screen = a;
    }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        headless::Reset();
    }

    AdapterCase screen{};
};

TEST_P(Lesson9Program, RunsFromTitleToScorePageAndExitsWithZero) {
    Typist typist;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    int code = -1;
    try {
        RunLesson(Lesson9Title, ShowLesson9Pages, &Lesson9Questions);
    } catch (const headless::ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, 0);

    // Every text, bar and line on the screen, where the screen has the 348
    // lines or more that the pages are laid out for.
    const bool tall = screen.height >= 348;
    const int maxX = screen.width - 1, maxY = screen.height - 1;
    int footers = 0, greatJobs = 0;
    std::vector<TraceEvent> texts;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (tall && (e.kind == TraceEvent::Bar || e.kind == TraceEvent::Line)) {
            EXPECT_TRUE(std::min(e.a, e.c) >= 0 && std::min(e.b, e.d) >= 0 && std::max(e.a, e.c) <= maxX &&
                        std::max(e.b, e.d) <= maxY)
                << "(" << e.a << "," << e.b << ")-(" << e.c << "," << e.d << ")";
        }
        if (e.kind != TraceEvent::Text) continue;
        texts.push_back(e);
        EXPECT_TRUE(!tall || (e.c >= 0 && e.d >= 0 && e.c + e.textW <= maxX + 1 && e.d + e.textH <= maxY + 1))
            << '"' << e.text << "\" at (" << e.c << "," << e.d << ")";
        footers += e.text == "Press <Enter> to continue:";
        greatJobs += e.text == "Great Job!!!";
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, Lesson9Title);
    EXPECT_EQ(footers, 7);  // the title page and six lesson pages
    EXPECT_EQ(greatJobs, 5);
    EXPECT_EQ(texts.back().text, "Press <Enter> to exit:");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TraceEvent& e) { return e.text == "Your score was"; }));
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, Lesson9Program,
                         testing::Values("cga", "cga4", "ega", "vga", "herc", "att", "pc3270"));

}  // namespace
