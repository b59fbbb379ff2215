// lesson8_test.cpp - the Level 8 lesson on the headless device: every outcome
// of the problem draws, the problem line on the quiz page, the five pages
// (texts, pauses, positions derived from measured text, colours). That
// nothing leaves the screen or overlaps, and a whole run of the program, are
// checked for every lesson in lessons_test.cpp.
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
#include "lesson8/lesson8.h"
#include "runtime/page.h"
#include "page_reader.h"
#include "page_script.h"
#include "test_support.h"

namespace {

using device::TraceEvent;
using namespace page_reader;
using namespace page_script;

// ---- problems ----

// Every outcome of the draws: denominator, second numerator, first numerator,
// first whole part and operation.
std::vector<Level8Problem> AllProblems() {
    std::vector<Level8Problem> all;
    for (int d = 6; d <= 9; ++d)
        for (int second = 2; second <= d - 1; ++second)
            for (int first = 1; first <= second - 1; ++first)
                for (int whole = 1; whole <= 2; ++whole)
                    for (Level8Operation op : {Level8Subtract, Level8Add})
                        all.push_back({d, whole, first, whole - 1, second, op});
    return all;
}

TEST(Lesson8Answers, EveryDrawOutcomeGivesTheExactResultInLowestTerms) {
    int redrawn = 0, askable = 0, reduced = 0;
    for (const Level8Problem& p : AllProblems()) {
        SCOPED_TRACE(testing::Message() << p.firstWhole << " " << p.firstNumerator << "/" << p.denominator
                                        << (p.operation == Level8Add ? " + " : " - ") << p.secondWhole << " "
                                        << p.secondNumerator << "/" << p.denominator);
        const int first = p.firstWhole * p.denominator + p.firstNumerator;
        const int second = p.secondWhole * p.denominator + p.secondNumerator;
        const int exact = p.operation == Level8Add ? first + second : first - second;  // over denominator
        const AnswerValue a = Level8Answer(p);
        if (exact % p.denominator == 0) {
            EXPECT_EQ(p.operation, Level8Add);
            EXPECT_EQ(a.numerator, 0);  // a whole number: the generator draws again
            ++redrawn;
            continue;
        }
        ++askable;
        if (a.denominator != p.denominator) ++reduced;
        EXPECT_EQ((a.whole * a.denominator + a.numerator) * p.denominator, exact * a.denominator);
        EXPECT_GE(a.numerator, 1);
        EXPECT_LT(a.numerator, a.denominator);
        EXPECT_EQ(std::gcd(a.numerator, a.denominator), 1);
        if (p.operation == Level8Subtract) {
            EXPECT_EQ(a.whole, 0);
        }
        EXPECT_LE(a.whole, 4);
    }
    EXPECT_EQ(redrawn, 24);
    EXPECT_EQ(askable, 272);
    EXPECT_EQ(reduced, 76);
}

// The draws come in a fixed order (denominator, second numerator, first
// numerator, whole part, operation) and a whole-number answer is drawn again;
// the quiz's own draws for the same question follow directly.
TEST(Lesson8Answers, GeneratorDrawsInOrderAndRedrawsWholeNumbers) {
    int seedsWithRedraw = 0;
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (uint32_t seed = 1; seed <= 20000; ++seed) {
        RandSeed(seed);
        Level8Problem expected;
        int attempts = 0;
        do {
            ++attempts;
            expected.denominator = Random(4) + 6;
            expected.secondNumerator = Random(expected.denominator - 2) + 2;
            expected.firstNumerator = Random(expected.secondNumerator - 1) + 1;
            expected.firstWhole = Random(2) + 1;
            expected.operation = Random(2) == 0 ? Level8Subtract : Level8Add;
        } while (expected.operation == Level8Add &&
                 expected.firstNumerator + expected.secondNumerator == expected.denominator);
        const int nextDraw = Random(1000);
        if (attempts > 1) ++seedsWithRedraw;

        RandSeed(seed);
        const AnswerValue answer = Level8GenerateQuestion();
        const Level8Problem& p = Level8CurrentProblem;
        ASSERT_EQ(std::tie(p.denominator, p.secondNumerator, p.firstNumerator, p.firstWhole, p.operation),
                  std::tie(expected.denominator, expected.secondNumerator, expected.firstNumerator,
                           expected.firstWhole, expected.operation))
            << "seed " << seed;
        EXPECT_EQ(p.secondWhole, p.firstWhole - 1);
        EXPECT_EQ(Random(1000), nextDraw) << "seed " << seed;
        const AnswerValue exact = Level8Answer(p);
        EXPECT_EQ(std::tie(answer.whole, answer.numerator, answer.denominator),
                  std::tie(exact.whole, exact.numerator, exact.denominator));
        seen.insert({p.denominator, p.secondNumerator, p.firstNumerator, p.firstWhole, p.operation});
    }
    EXPECT_GT(seedsWithRedraw, 0);
    // The generator makes exactly the askable outcomes of the draws: each
    // turns up, and nothing outside their ranges.
    std::set<std::tuple<int, int, int, int, int>> askable;
    for (const Level8Problem& p : AllProblems())
        if (Level8Answer(p).numerator != 0)
            askable.insert({p.denominator, p.secondNumerator, p.firstNumerator, p.firstWhole, p.operation});
    EXPECT_EQ(seen, askable);
}

// ---- the problem line on the quiz page ----

struct ProblemCase {
    Level8Problem problem;
    const char* reads;
    int blankDigits;  // the blank's x, in DigitWidths after x = 20
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << '"' << c.reads << '"'; }

// The case's name, from what its problem line reads: "1 1/6 - 5/6 =" is
// "1_1over6_minus_5over6".
std::string ProblemCaseName(const testing::TestParamInfo<ProblemCase>& info) {
    std::string name;
    for (const char* c = info.param.reads; *c != '\0'; ++c) {
        switch (*c) {
            case ' ': if (c[1] != '=' && c[1] != '\0') name += '_'; break;
            case '/': name += "over"; break;
            case '-': name += "minus"; break;
            case '+': name += "plus"; break;
            case '=': break;
            default: name += *c;
        }
    }
    return name;
}

class Lesson8ProblemLine : public testing::TestWithParam<ProblemCase> {
protected:
    void SetUp() override { StartHeadless("vga"); }
    void TearDown() override {
        CloseGraph();
        ResetLessonkit();
    }
};

TEST_P(Lesson8ProblemLine, IsTypesetWithItsBlankCellAndAnswerRow) {
    const ProblemCase& c = GetParam();
    // The quiz page's state: Triplex 4, quantities measured as the quiz does.
    BeginPage(4);
    MeasureLineHeight("L");
    MeasureDigits("0");
    const int y = 5 + 2 * LineHeight;
    headless::ClearRecord();

    Level8CurrentProblem = c.problem;
    const ProblemLayout layout = Level8DrawProblem(y);

    Page page;
    page.texts = Texts();
    for (const headless::Recorded& r : headless::Record())
        if (r.event.kind == TraceEvent::Bar || r.event.kind == TraceEvent::Line) page.shapes.push_back(r.event);
    const Metrics m{LineHeight, HalfLine, DigitWidth};
    const int row = y + 2 * LineHeight;
    EXPECT_EQ(ReadRow(page, 20, row, m), c.reads);

    const int blankX = 20 + c.blankDigits * DigitWidth;
    const int blankY = row + LineHeight + HalfLine + 5;
    std::vector<Box> lines;
    for (const TraceEvent& s : page.shapes)
        if (s.kind == TraceEvent::Line) lines.push_back(ShapeBox(s));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Show(lines[0]), Show({blankX, blankY, blankX + DigitWidth, blankY}));
    EXPECT_EQ(layout.Cell.x, blankX);
    EXPECT_EQ(layout.Cell.y, row + HalfLine);
    EXPECT_GT(blankY, layout.Cell.y + LineHeight);  // clearing the cell spares the blank
    EXPECT_EQ(layout.answerRowY, row + 3 * LineHeight);
    EXPECT_EQ(ExprCursor.x, blankX);

    for (const TraceEvent& t : page.texts) EXPECT_EQ(t.color, TextColor) << t.text;
    for (const TraceEvent& s : page.shapes) {
        EXPECT_EQ(s.color, TextColor);
        if (s.kind == TraceEvent::Bar) {
            EXPECT_EQ(s.fillColor, TextColor);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Problems, Lesson8ProblemLine,
    testing::Values(ProblemCase{{6, 1, 1, 0, 5, Level8Subtract}, "1 1/6 - 5/6 =", 9},
                    ProblemCase{{9, 1, 2, 0, 5, Level8Subtract}, "1 2/9 - 5/9 =", 9},
                    ProblemCase{{8, 2, 1, 1, 5, Level8Subtract}, "2 1/8 - 1 5/8 =", 10},
                    ProblemCase{{7, 2, 2, 1, 4, Level8Add}, "2 2/7 + 1 4/7 =", 10}),
    ProblemCaseName);

// ---- the five pages ----

// Each page's prose: every text longer than one character but the footer,
// lines stepped in pixels; texts placed by the page may differ in size.
bool IsProse(const TraceEvent& e) { return e.text.size() > 1 && e.text != ContinueFooter; }
const ScriptRules Rules{IsProse, ScriptRules::Pixels, ScriptRules::Lines};

const std::vector<PageScript>& Scripts() {
    static const std::vector<PageScript> scripts = {
        {4, "B",
         {{"Introduction:", 0, 0},
          {"In this section, we will continue with", 1, 0},
          {"adding and subtracting fractions.", 1, 0},
          {"We start with the following problem.", 1, 0},
          {"If I have one and one-third bars of", 1, 7, F},
          {"candy and I give a friend two-thirds of", 1, 0, F},
          {"a bar, how much candy do I have left?", 1, 0, F},
          {"If a square represents one-third of a", 1, 7},
          {"bar of candy, I start with this much:", 1, 0},
          {"I now give my friend two-thirds,", 2, 14},  // below the squares
          {"and I have two-thirds of a bar left.", 1, 0}},
         {200, 200, 200, 200, 200, 200}},
        {4, "W",
         {{"Mathematically, the problem is:", 0, 0},
          {"But one and one-third is the", 5, 0},  // 3 line heights below the row
          {"same as one plus one-third.", 1, 0},
          {"One is the same as three-thirds.", 1, 0},
          {"Do the addition first,", 1, 0},
          {"and then the subtraction.", 1, 0}},
         {300, 200, 300, 300, 300, 300, 300, 300}},
        {4, "W",
         {{"A slightly harder problem is:", 0, 0},
          {"First make each number an", 9, 0},  // 7 line heights below row 1
          {"improper fraction.", 1, 0},
          {"Put these in the original problem,", 1, 0},
          {"and subtract.", 1, 0}},
         {300, 200, 200, 200, 200, 200, 200, 200, 200, 300, 200, 300, 300}},
        {3, "W",
         {{"Addition is easier because the", 0, 0},
          {"commutative property", Placed, 0, F},
          {"lets you rearrange and add the whole numbers", 1, 0},
          {"and fractions separately.  Let's solve", 1, 0},
          {"Expand", Placed, 0},
          {"Rearrange", Placed, 0},
          {"Add whole numbers", Placed, 0},
          {"Add fractions", Placed, 0},
          {"Reduce improper fraction", Placed, 0},
          {"Simplify fraction", Placed, 0},
          {"Combine", Placed, 0}},
         {300, 300, 300, 300, 300, 300, 300}},
        InstructionsScript(4,
                           {{"The following problems will be", 0, 0},
                            {"multiple choice.  You will be asked", 1, 0},
                            {"to add or subtract two numbers, and", 1, 0},
                            {"four possible answers will be shown.", 1, 0}},
                           true),
    };
    return scripts;
}

class Lesson8Pages : public PagesOn<Lesson8> {};  // screens of 348 lines or more
class Lesson8PageColors : public PagesOn<Lesson8> {};

TEST_P(Lesson8Pages, ProseTextsLinesFooterAndPausesFollowTheScripts) {
    ExpectPagesFollowScripts(pages, Scripts(), Rules);
}

TEST_P(Lesson8Pages, CandySquaresStandFromTheirLineAndTwoAreCrossedOut) {
    const Page& page = pages[0];
    SetTextStyle(TriplexFont, HorizDir, 4);
    const int s = TextHeight("B") + 5;
    const TraceEvent* above = FindText(page, "bar of candy, I start with this much:");
    ASSERT_NE(above, nullptr);
    const int t = above->y + s + 7;
    std::vector<std::string> drawn, wanted;
    for (const TraceEvent& e : page.shapes)
        drawn.push_back((e.kind == TraceEvent::Rectangle ? "square " : "line ") +
                        Show({e.x1, e.y1, e.x2, e.y2}));
    for (int k : {0, 1, 2, 4}) wanted.push_back("square " + Show({200 + k * s, t, 200 + (k + 1) * s, t + s}));
    for (int k : {2, 4}) {
        wanted.push_back("line " + Show({200 + k * s, t, 200 + (k + 1) * s, t + s}));
        wanted.push_back("line " + Show({200 + (k + 1) * s, t, 200 + k * s, t + s}));
    }
    EXPECT_EQ(drawn, wanted);
}

TEST_P(Lesson8Pages, EquationRowsReadAsWorkedAndLieWhereTheMetricsPutThem) {
    const Metrics four = Measure(4), three = Measure(3), two = Measure(2);

    // Page 2: one long row, two size-4 line heights below the header.
    const int row2 = 5 + 2 * four.lineHeight;
    EXPECT_EQ(ReadRow(pages[1], 20, row2, three),
              "1 1/3 - 2/3 = 1 + 1/3 - 2/3 = 3/3 + 1/3 - 2/3 = 4/3 - 2/3 = 2/3");

    // Page 3: rows 2 and 3 start under row 1's first "=", at gaps of two
    // size-4, then two size-3 line heights.
    const int row1 = 5 + 2 * four.lineHeight;
    const int equalsX = 20 + 8 * three.digitWidth;
    EXPECT_EQ(ReadRow(pages[2], 20, row1, three), "2 1/3 - 1 2/3 = 7/3 - 5/3 = 2/3");
    const TraceEvent* firstEquals = FindText(pages[2], "=");
    ASSERT_NE(firstEquals, nullptr);
    EXPECT_EQ(firstEquals->x, equalsX);
    EXPECT_EQ(ReadRow(pages[2], equalsX, row1 + 2 * four.lineHeight, three),
              "2 1/3 = 1 + 1 + 1/3 = 3/3 + 3/3 + 1/3 = 7/3");
    EXPECT_EQ(ReadRow(pages[2], equalsX, row1 + 2 * four.lineHeight + 2 * three.lineHeight, three),
              "1 2/3 = 1 + 2/3 = 3/3 + 2/3 = 5/3");

    // Page 4: size-2 digits with the size-3 line height, so each bar lies a
    // size-3 line height under its numerator; the "=" signs in one column and
    // the labels in another at GetMaxX - GetMaxX div 3 - 60.
    const Metrics page4{three.lineHeight, two.halfLine, two.digitWidth};
    const TraceEvent* solve = FindText(pages[3], "and fractions separately.  Let's solve");
    ASSERT_NE(solve, nullptr);
    int row = solve->y + 2 * three.lineHeight - 5;
    const int column = GetMaxX() - GetMaxX() / 3 - 60;
    const int equals4 = 20 + 8 * two.digitWidth;
    const std::vector<std::pair<const char*, const char*>> steps = {
        {"1 3/4 + 2 3/4 = 1 + 3/4 + 2 + 3/4", "Expand"},
        {"= 1 + 2 + 3/4 + 3/4", "Rearrange"},
        {"= 3 + 3/4 + 3/4", "Add whole numbers"},
        {"= 3 + 6/4", "Add fractions"},
        {"= 3 + 1 + 2/4", "Reduce improper fraction"},
        {"= 3 + 1 + 1/2", "Simplify fraction"},
        {"= 4 1/2", "Combine"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].second);
        EXPECT_EQ(ReadRow(pages[3], i == 0 ? 20 : equals4, row, page4), steps[i].first);
        const TraceEvent* label = FindText(pages[3], steps[i].second);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::tie(label->x, label->y, label->size), std::make_tuple(column, row + two.halfLine, 2));
        row += 2 * three.lineHeight;
    }
    if (GetMaxX() == 639) {
        EXPECT_EQ(column, 366);
    }
}

TEST_P(Lesson8Pages, HeaderEmphasisAndInstructionsSampleFollowTheMeasuredText) {
    // Page 4's emphasised piece follows the first piece and one space.
    const TraceEvent* piece = FindText(pages[3], "commutative property");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->x, 5 + TriplexWidth(3, "Addition is easier because the "));
    EXPECT_EQ(piece->y, 5);

    // The sample problem, five "Mul" line heights below the fourth line, its
    // blank and the pressed letter where the quiz would echo it.
    SetTextStyle(TriplexFont, HorizDir, 4);
    const Metrics m{TextHeight("Mul") + 5, TextHeight("W") / 2, TextWidth("3")};
    const Page& page = pages[4];
    const TraceEvent* fourth = FindText(page, "four possible answers will be shown.");
    ASSERT_NE(fourth, nullptr);
    const int row = fourth->y + 5 * m.lineHeight;
    EXPECT_EQ(ReadRow(page, 20, row, m), "1 1/4 - 3/4 = C");
    const int blankX = 20 + 9 * m.digitWidth;
    const TraceEvent* letter = FindText(page, "C");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(std::pair(letter->x, letter->y), std::pair(blankX, row + m.halfLine));
    std::vector<std::string> lines;
    for (const TraceEvent& s : page.shapes)
        if (s.kind == TraceEvent::Line) lines.push_back(Show(ShapeBox(s)));
    const int blankY = row + m.lineHeight + m.halfLine;
    EXPECT_EQ(lines, std::vector<std::string>{Show({blankX, blankY, blankX + m.digitWidth, blankY})});

    // The sample choices: label, the value after the label and a space, and
    // the next label 3 line heights after the value's fraction (or its whole
    // number when it has none).
    const int choices = row + 3 * m.lineHeight;
    auto labelWidth = [](const char* label) { return TriplexWidth(4, label); };
    const int a = 20, aValue = a + labelWidth("A: ");
    const int b = aValue + m.digitWidth + 3 * m.lineHeight, bValue = b + labelWidth("B: ");
    const int c = bValue + 3 * m.lineHeight, cValue = c + labelWidth("C: ");
    const int d = cValue + 3 * m.lineHeight, dValue = d + labelWidth("D: ");
    for (auto [label, x] : {std::pair{"A:", a}, {"B:", b}, {"C:", c}, {"D:", d}}) {
        const TraceEvent* e = FindText(page, label);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::pair(e->x, e->y), std::pair(x, choices + m.halfLine)) << label;
    }
    EXPECT_EQ(ReadRow(page, aValue, choices, m, b), "1 1/2");
    EXPECT_EQ(ReadRow(page, bValue, choices, m, c), "2");
    EXPECT_EQ(ReadRow(page, cValue, choices, m, d), "1/2");
    EXPECT_EQ(ReadRow(page, dValue, choices, m), "3/4");
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Lesson8Pages, testing::Values("vga", "ega", "herc", "att", "pc3270"), AdapterName);

// Prose, headers and step labels in TextColor; expressions, bars, squares,
// emphasised words and the sample in FigureColor; the same colour with two.
TEST_P(Lesson8PageColors, EachRoleHasItsColour) {
    ExpectEveryPageColoured(Scripts());
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, Lesson8PageColors, testing::Values("vga", "cga4", "herc"), AdapterName);

}  // namespace
