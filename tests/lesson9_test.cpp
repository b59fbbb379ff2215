// lesson9_test.cpp - the Level 9 lesson on the headless device: every outcome
// of the problem draws, the complex fraction and the problem on the quiz page
// placed from measured text sizes, and the six pages. A whole run of the
// program is checked for every lesson in lessons_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "device/headless/headless.h"
#include "console/random.h"
#include "graph/graph.h"
#include "lesson9/lesson9.h"
#include "runtime/language.h"
#include "runtime/page.h"
#include "runtime/spoken.h"
#include "page_reader.h"
#include "page_script.h"
#include "test_support.h"

namespace {

using device::TraceEvent;
using namespace page_reader;
using namespace page_script;
using page_reader::Show;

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
        if (e.kind == TraceEvent::Text) out.push_back(e.text + " " + point(e.x, e.y));
        if (e.kind == TraceEvent::Bar) out.push_back("bar " + point(e.x1, e.y1) + "-" + point(e.x2, e.y2));
        if (e.kind == TraceEvent::Line) out.push_back("line " + point(e.x1, e.y1) + "-" + point(e.x2, e.y2));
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
        ResetLessonkit();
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
        ClearWriting();
        const ProblemLayout layout = Level9DrawProblem(y);
        // Written out for the record, the complex fraction keeps its parts
        // apart in parentheses.
        EXPECT_EQ(StepWriting(), std::string("(") + c.w + " X " + c.a + "/" + c.b + ") / (" + c.c + "/" + c.d + ") =");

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

// The written problem shows the times sign the lesson draws in the
// language in use.
TEST_P(Lesson9Typesetting, WrittenProblemHasTheTimesSignAsDrawn) {
    const std::pair<const char*, const char*> cases[] = {{"de", "(3 \u00b7 3/4) / (2/5) ="},
                                                         {"fr", "(3 \u00d7 3/4) / (2/5) ="}};
    for (const auto& [language, written] : cases) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SetLanguage(language));
        QuizPage();
        SetTextStyle(TriplexFont, HorizDir, 4);
        Level9CurrentProblem = {3, {3, 4}, {2, 5}};
        ClearWriting();
        Level9DrawProblem(5 + 2 * LineHeight);
        EXPECT_EQ(StepWriting(), written);
    }
    SetLanguage("en");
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
        EXPECT_EQ(std::tie(lines[0].x1, lines[0].x2, layout.Cell.x),
                  std::make_tuple(blankX, blankX + DigitWidth, blankX))
            << Show(p);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Lesson9Typesetting, testing::Values("vga", "ega", "herc", "cga4"), AdapterName);

// ---- the six pages ----

const std::vector<PageScript>& Scripts() {
    static const std::vector<PageScript> scripts = {
        {4, "B",
         {{"Introduction:", 0, 0},
          {"In this section, we will continue with", 1, 0},
          {"multiplying fractions and will", 1, 0},
          {"introduce dividing one fraction", 1, 0},
          {"by another.", 1, 0}},
         {}},
        {4, "B",
         {{"We know that \"two and one-third\" is", 0, 0},
          {"simply two", 1, 0},
          {"plus", Placed, 0, F},
          {"one-third, but what", Placed, 0},
          {"is two", 1, 0},
          {"times", Placed, 0, F},
          {"one-third?", Placed, 0},
          {"Two is just \"two divided by one\",", 5, 0},  // 3 line heights below the row
          {"so we have,", 1, 0},
          {"and we multiply the fractions.", 1, 0}},
         {300, 200, 300, 300}},
        {4, "B",
         {{"This example shows us that when", 0, 0},
          {"you multiply a fraction and a", 1, 0},
          {"whole number, you multiply the", 1, 0},
          {"whole number times the numerator", 1, 0},
          {"and leave the denominator alone.", 1, 0},
          {"Here are some examples:", 1, 0}},
         {300, 200, 300, 200, 200, 300, 200, 200, 200}},
        {3, "W",
         {{"To understand how to divide one fraction by", 0, 0},
          {"another, start with", 1, 0},
          {"But any number divided by itself is just one.", 6, 1},  // under the complex fraction
          {"We also know that", 1, 0},
          {"So to divide one fraction by another, we flip", 3, 2},  // under the second row
          {"the fraction in the denominator over and", 1, 0},
          {"multiply it to the fraction in the numerator.", 1, 0}},
         {300, 200, 300, 200, 200, 300}},
        {3, "W",
         {{"Here are some examples:", 0, 0}},
         {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}},
        InstructionsScript(3,
                           {{"The following problems will be", 0, 0},
                            {"multiple choice.  You will be asked", 1, 0},
                            {"to simplify an expression, and", 1, 0},
                            {"four possible answers will be shown.", 1, 0}},
                           true),
    };
    return scripts;
}

class Lesson9Pages : public PagesOn<Lesson9> {};  // screens of 348 lines or more
class Lesson9PageColors : public PagesOn<Lesson9> {};

// A number of the typeset expressions ("3", "10", " 7") or a one-character
// sign or letter.
bool IsNumberOrSign(const std::string& text) {
    if (text.size() == 1) return true;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || std::isdigit(c); });
}

// Each page's prose: every text but the footer, digits and signs, lines
// stepped in DigitWidths, all of it in the page's size.
bool IsProse(const TraceEvent& e) { return !IsNumberOrSign(e.text) && e.text != ContinueFooter; }
const ScriptRules Rules{IsProse, ScriptRules::DigitWidths, ScriptRules::Prose};

TEST_P(Lesson9Pages, ProseTextsLinesFooterAndPausesFollowTheScripts) {
    ExpectPagesFollowScripts(pages, Scripts(), Rules);
}

// What `page` draws when run alone, in order, as one line: texts as drawn,
// "|" for each pause, up to the footer.
std::string Timeline(void (*page)()) {
    DrawAlone(page);
    std::string out;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (e.kind == TraceEvent::Text && e.text == ContinueFooter) break;
        if (e.kind != TraceEvent::Text && e.kind != TraceEvent::Pause) continue;
        if (!out.empty()) out += " ";
        out += e.kind == TraceEvent::Pause ? std::string("|") : e.text;
    }
    return out;
}

// The row of page 2 grows in three stages, its last fraction only after the
// last prose line; the instructions' prose comes after the sample and its
// choices, and the pressed letter last of all.
TEST_P(Lesson9Pages, StepsAppearInTheirOrder) {
    EXPECT_EQ(Timeline(ShowLesson9Page2),
              "We know that \"two and one-third\" is simply two plus one-third, but what is two times one-third? "
              "2 X 1 3 = | Two is just \"two divided by one\", so we have, | 2 1 X 1 3 = | "
              "and we multiply the fractions. | 2 3");
    EXPECT_EQ(Timeline(ShowLesson9Instructions),
              "The following problems will be multiple choice.  You will be asked to simplify an expression, and "
              "four possible answers will be shown. | 3 X 3 7 3 5 = A: 2 2 7 B: 2 1 7 C: 2 3 7 D: 1 6 7 | "
              "You should work out the problem (on a sheet of paper if necessary) and press the correct letter "
              "key. | B");
}

TEST_P(Lesson9Pages, EmphasisedWordsStartOneMeasuredBlankAfterTheirNeighbours) {
    const struct {
        const char *before, *word, *after;
    } lines[] = {{"simply two", "plus", "one-third, but what"}, {"is two", "times", "one-third?"}};
    for (const auto& line : lines) {
        const TraceEvent* before = FindText(pages[1], line.before);
        const TraceEvent* word = FindText(pages[1], line.word);
        const TraceEvent* after = FindText(pages[1], line.after);
        ASSERT_TRUE(before && word && after);
        const int wordX = 5 + TriplexWidth(4, std::string(line.before) + " ");
        EXPECT_EQ(std::pair(word->x, word->y), std::pair(wordX, before->y)) << line.word;
        EXPECT_EQ(std::pair(after->x, after->y),
                  std::pair(wordX + TriplexWidth(4, std::string(line.word) + " "), before->y))
            << line.after;
    }
}

TEST_P(Lesson9Pages, RowsOfPages2And3ReadAsWorkedAndLieWhereTheMetricsPutThem) {
    const Metrics m = Measure(4, "B");
    EXPECT_EQ(ReadRow(pages[1], 20, 5 + 4 * m.lineHeight, m), "2 X 1/3 = 2/1 X 1/3 = 2/3");

    const TraceEvent* last = FindText(pages[2], "Here are some examples:");
    ASSERT_NE(last, nullptr);
    const int row1 = last->y + m.lineHeight + 8, step = 2 * m.lineHeight + 8;
    EXPECT_EQ(ReadRow(pages[2], 20, row1, m), "3 X 2/7 = 6/7");
    EXPECT_EQ(ReadRow(pages[2], 20, row1 + step, m), "2 X 5/7 = 10/7 = 1 3/7");
    EXPECT_EQ(ReadRow(pages[2], 20, row1 + 2 * step, m), "4 X 3/8 = 12/8 = 1 4/8 = 1 1/2");
}

// A complex fraction of a page: its row's top, where it stands, its parts,
// and what follows on its middle row.
struct ComplexRow {
    int top;
    const char* before;  // a multiplier and "X" on the row's top line, or ""
    const char *upper, *lower, *middle;
};

void ExpectComplexRow(const Page& page, const Metrics& m, const ComplexRow& row) {
    const bool multiplied = *row.before != '\0';
    const int x = 20 + (multiplied ? 4 : 0) * m.digitWidth;
    const int after = x + 2 * m.digitWidth + 8;
    SCOPED_TRACE(std::string(row.upper) + " over " + row.lower);
    EXPECT_EQ(ReadRow(page, 20, row.top, m, x), row.before);
    EXPECT_EQ(ReadRow(page, x, row.top, m, x + 1), row.upper);
    EXPECT_EQ(ReadRow(page, x, row.top + 2 * m.lineHeight + 5, m, x + 1), row.lower);
    EXPECT_EQ(ReadRow(page, after, row.top + m.lineHeight + 2, m), row.middle);
    const Box main{12, row.top + 2 * m.lineHeight + 2, x + m.digitWidth + 8, row.top + 2 * m.lineHeight + 5};
    bool found = false;
    for (const TraceEvent& s : page.shapes) found = found || (s.kind == TraceEvent::Bar && Show(ShapeBox(s)) == Show(main));
    EXPECT_TRUE(found) << "no main bar at " << Show(main);
}

TEST_P(Lesson9Pages, ComplexFractionsOfPages4And5StackTheirPartsAndCarryOnAtTheMainBar) {
    const Metrics m = Measure(3, "W");
    const Page& page4 = pages[3];
    const TraceEvent* second = FindText(page4, "another, start with");
    const TraceEvent* also = FindText(page4, "We also know that");
    ASSERT_TRUE(second && also);
    ExpectComplexRow(page4, m, {second->y + 2 * m.lineHeight, "", "2/3", "2/3", "= 1"});
    EXPECT_EQ(ReadRow(page4, 20, also->y + m.lineHeight + m.digitWidth, m), "2/3 X 3/2 = 6/6 = 1");

    const Page& page5 = pages[4];
    const int row1 = 5 + 2 * m.lineHeight, step = 5 * m.lineHeight;
    ExpectComplexRow(page5, m, {row1, "", "3/7", "3/5", "= 3/7 X 5/3 = 15/21 = 5/7"});
    ExpectComplexRow(page5, m, {row1 + step, "", "4/5", "2/3", "= 4/5 X 3/2 = 12/10 = 6/5 = 1 1/5"});
    ExpectComplexRow(page5, m,
                     {row1 + 2 * step, "2 X", "3/7", "3/5", "= 2/1 X 3/7 X 5/3 = 30/21 = 10/7 = 1 3/7"});
}

TEST_P(Lesson9Pages, InstructionsSampleIsLaidOutAsTheQuizLaysOutItsProblem) {
    const Metrics m = Measure(3, "Mul");
    const Page& page = pages[5];
    const TraceEvent* fourth = FindText(page, "four possible answers will be shown.");
    ASSERT_NE(fourth, nullptr);
    const int top = fourth->y + 5 * m.lineHeight;
    const int blankX = 20 + 8 * m.digitWidth + 8;
    ExpectComplexRow(page, m, {top, "3 X", "3/7", "3/5", "= B"});

    std::vector<std::string> lines;
    for (const TraceEvent& s : page.shapes)
        if (s.kind == TraceEvent::Line) lines.push_back(Show(ShapeBox(s)));
    const int blankY = top + 2 * m.lineHeight + m.halfLine + 4;
    EXPECT_EQ(lines, std::vector<std::string>{Show(Box{blankX, blankY, blankX + m.digitWidth, blankY})});
    const TraceEvent* letter = FindText(page, "B");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(std::pair(letter->x, letter->y), std::pair(blankX, top + m.lineHeight + m.halfLine + 2));

    // The choices: each label, its value after the label and a space, the
    // next label 3 line heights after the value's fraction.
    const int row = top + 5 * m.lineHeight;
    int x = 20;
    for (auto [label, value] : {std::pair{"A:", "2 2/7"}, {"B:", "2 1/7"}, {"C:", "2 3/7"}, {"D:", "1 6/7"}}) {
        const TraceEvent* e = FindText(page, label);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::pair(e->x, e->y), std::pair(x, row + m.halfLine)) << label;
        const int valueX = x + TriplexWidth(3, std::string(label) + " ");
        EXPECT_EQ(ReadRow(page, valueX, row, m, valueX + 2 * m.digitWidth), value) << label;
        x = valueX + m.digitWidth + 3 * m.lineHeight;
    }
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Lesson9Pages, testing::Values("vga", "ega", "herc", "att", "pc3270"), AdapterName);

// Prose and headers in TextColor; expressions, bars, the emphasised words and
// the whole sample in FigureColor; one colour with two.
TEST_P(Lesson9PageColors, EachRoleHasItsColour) {
    ExpectEveryPageColoured(Scripts());
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, Lesson9PageColors, testing::Values("vga", "cga4", "herc"), AdapterName);

}  // namespace
