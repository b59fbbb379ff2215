// lesson10_test.cpp - the Level 10 lesson on the headless device: every
// outcome of the problem draws weighted by its probability, the draw order,
// the answers of the edge cases, the problem row and choices on the quiz
// page, the five pages (texts, pauses, positions derived from measured text,
// colours). A whole run of the program is checked for every lesson in
// lessons_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "console/random.h"
#include "graph/graph.h"
#include "lesson10/lesson10.h"
#include "runtime/page.h"
#include "runtime/quiz.h"
#include "page_reader.h"
#include "page_script.h"
#include "test_support.h"

namespace {

using namespace page_reader;
using namespace page_script;

// ---- problems ----

// A fraction n/d, kept in lowest terms with d > 0.
struct Fraction {
    long n = 0, d = 1;
};
Fraction Make(long n, long d) {
    const long g = std::gcd(n, d);
    return {n / g, d / g};
}
Fraction operator+(Fraction a, Fraction b) { return Make(a.n * b.d + b.n * a.d, a.d * b.d); }
Fraction operator-(Fraction a, Fraction b) { return Make(a.n * b.d - b.n * a.d, a.d * b.d); }
Fraction operator*(Fraction a, Fraction b) { return Make(a.n * b.n, a.d * b.d); }
bool operator==(Fraction a, Fraction b) { return a.n == b.n && a.d == b.d; }
bool operator<(Fraction a, Fraction b) { return a.n * b.d < b.n * a.d; }
void PrintTo(const Fraction& f, std::ostream* os) { *os << f.n << "/" << f.d; }

std::string Show(const Level10Problem& p) {
    return std::to_string(p.whole) + " " + std::to_string(p.firstNumerator) + "/" +
           std::to_string(p.firstDenominator) + (p.operation == Level10Add ? " + " : " - ") +
           std::to_string(p.secondNumerator) + "/" + std::to_string(p.secondDenominator);
}

std::string Show(const AnswerValue& a) {
    return (a.whole > 0 ? std::to_string(a.whole) + " " : std::string()) + std::to_string(a.numerator) + "/" +
           std::to_string(a.denominator);
}

// The exact value the problem stands for.
Fraction Exact(const Level10Problem& p) {
    const Fraction first = Make(p.whole, 1) + Make(p.firstNumerator, p.firstDenominator);
    const Fraction second = Make(p.secondNumerator, p.secondDenominator);
    return p.operation == Level10Add ? first + second : first - second;
}

// One outcome of a try's draws and its probability.
struct Outcome {
    Level10Problem problem;
    Fraction probability;
};

// Every outcome of one try, in the order the draws are made: operator,
// larger side, k, the smaller denominator, N1, N2, W; each draw uniform over
// its range.
std::vector<Outcome> EveryTry() {
    std::vector<Outcome> all;
    for (Level10Operation op : {Level10Add, Level10Subtract})
        for (Level10LargerSide side : {Level10SecondLarger, Level10FirstLarger})
            for (int k = 2; k <= 3; ++k)
                for (int smaller = 2; smaller <= 3; ++smaller) {
                    const int d1 = side == Level10SecondLarger ? smaller : k * smaller;
                    const int d2 = side == Level10SecondLarger ? k * smaller : smaller;
                    for (int n1 = 1; n1 <= d1 - 1; ++n1)
                        for (int n2 = 1; n2 <= d2 - 1; ++n2)
                            for (int w = 1; w <= 2; ++w)
                                all.push_back({{op, side, k, n1, d1, n2, d2, w},
                                               Make(1, 16) * Make(1, d1 - 1) * Make(1, d2 - 1) * Make(1, 2)});
                }
    return all;
}

TEST(Lesson10Answers, EveryOutcomeOfATryWeightedByItsProbability) {
    Fraction total, accepted;
    std::set<std::pair<int, int>> pairs;
    Fraction smallest{100, 1}, largest{0, 1};
    std::set<std::string> atSmallest, atLargest;
    for (const Outcome& o : EveryTry()) {
        const Level10Problem& p = o.problem;
        SCOPED_TRACE(Show(p));
        total = total + o.probability;
        const Fraction exact = Exact(p);
        const AnswerValue a = Level10Answer(p);
        // Every operand is one digit and proper; the mixed number's whole
        // part is 1 or 2.
        for (int part : {p.whole, p.firstNumerator, p.firstDenominator, p.secondNumerator, p.secondDenominator})
            EXPECT_TRUE(part >= 1 && part <= 9) << part;
        if (exact.d == 1) {
            EXPECT_EQ(a.numerator, a.denominator) << "a whole number must be drawn again";
            continue;
        }
        accepted = accepted + o.probability;
        pairs.insert({p.firstDenominator, p.secondDenominator});
        EXPECT_EQ(Make(a.whole, 1) + Make(a.numerator, a.denominator), exact) << Show(a);
        EXPECT_GE(a.numerator, 1);
        EXPECT_LT(a.numerator, a.denominator);
        EXPECT_EQ(std::gcd(a.numerator, a.denominator), 1) << Show(a);
        EXPECT_TRUE(a.whole >= 0 && a.whole <= 3) << Show(a);
        EXPECT_TRUE(std::set<int>({2, 3, 4, 6, 9}).count(a.denominator)) << Show(a);
        if (exact < smallest) smallest = exact, atSmallest.clear();
        if (exact == smallest) atSmallest.insert(Show(p));
        if (largest < exact) largest = exact, atLargest.clear();
        if (exact == largest) atLargest.insert(Show(p));
    }
    EXPECT_EQ(total, Make(1, 1));
    EXPECT_EQ(accepted, Make(377, 480));
    EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{2, 4}, {2, 6}, {3, 6}, {3, 9}, {4, 2}, {6, 2}, {6, 3}, {9, 3}}));
    EXPECT_EQ(smallest, Make(4, 9));
    EXPECT_EQ(atSmallest, (std::set<std::string>{"1 1/9 - 2/3", "1 1/3 - 8/9"}));
    EXPECT_EQ(largest, Make(32, 9));
    EXPECT_EQ(atLargest, (std::set<std::string>{"2 8/9 + 2/3", "2 2/3 + 8/9"}));
}

// A problem written as the pupil sees it: the mixed number, the sign and the
// fraction; the larger side and k follow from the denominators.
Level10Problem Problem(int whole, int n1, int d1, char sign, int n2, int d2) {
    Level10Problem p;
    p.operation = sign == '+' ? Level10Add : Level10Subtract;
    p.largerSide = d1 > d2 ? Level10FirstLarger : Level10SecondLarger;
    p.factor = d1 > d2 ? d1 / d2 : d2 / d1;
    p.whole = whole;
    p.firstNumerator = n1, p.firstDenominator = d1;
    p.secondNumerator = n2, p.secondDenominator = d2;
    return p;
}

TEST(Lesson10Answers, EdgeCasesGiveTheirAnswers) {
    struct Case {
        Level10Problem problem;
        const char* answer;
    };
    const Case cases[] = {
        {Problem(1, 1, 2, '+', 2, 4), "1 4/4"},    // 2: a whole number, never asked
        {Problem(2, 1, 3, '-', 3, 9), "1 9/9"},    // 2: a whole number, never asked
        {Problem(1, 1, 6, '-', 2, 3), "1/2"},      // no whole part
        {Problem(2, 8, 9, '+', 2, 3), "3 5/9"},    // the largest result
        {Problem(2, 2, 3, '+', 8, 9), "3 5/9"},
        {Problem(1, 1, 9, '-', 2, 3), "4/9"},      // the smallest result
        {Problem(1, 1, 3, '-', 8, 9), "4/9"},
        {Problem(2, 2, 3, '-', 1, 6), "2 1/2"},    // from 2 3/6
        {Problem(1, 1, 2, '+', 1, 6), "1 2/3"},    // from 1 4/6
        {Problem(1, 2, 3, '-', 3, 9), "1 1/3"},    // from 1 3/9
        {Problem(1, 2, 3, '+', 2, 9), "1 8/9"},    // can lead to the choice 1 10/11
        {Problem(2, 3, 4, '+', 1, 2), "3 1/4"},    // the first denominator the larger
        {Problem(1, 5, 6, '-', 1, 3), "1 1/2"},    // from 1 3/6
    };
    for (const Case& c : cases) EXPECT_EQ(Show(Level10Answer(c.problem)), c.answer) << Show(c.problem);
}

// The generator draws in a fixed order, draws everything again after a
// whole-number result and draws nothing more: the quiz's own draws for the
// same question follow directly.
TEST(Lesson10Answers, GeneratorDrawsInOrderAndRedrawsWholeNumbers) {
    auto draw = [](int low, int high) { return low + Random(high - low + 1); };
    int seedsWithRedraw = 0;
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 40000; ++seed) {
        RandSeed(seed);
        Level10Problem expected;
        int tries = 0;
        do {
            ++tries;
            expected.operation = draw(0, 1) == 0 ? Level10Add : Level10Subtract;
            expected.largerSide = draw(0, 1) == 0 ? Level10SecondLarger : Level10FirstLarger;
            expected.factor = draw(2, 3);
            const int smaller = draw(2, 3);
            expected.firstDenominator = expected.largerSide == Level10SecondLarger ? smaller : expected.factor * smaller;
            expected.secondDenominator = expected.largerSide == Level10SecondLarger ? expected.factor * smaller : smaller;
            expected.firstNumerator = draw(1, expected.firstDenominator - 1);
            expected.secondNumerator = draw(1, expected.secondDenominator - 1);
            expected.whole = draw(1, 2);
        } while (Exact(expected).d == 1);
        const int nextDraw = Random(1000);
        if (tries > 1) ++seedsWithRedraw;

        RandSeed(seed);
        const AnswerValue answer = Level10GenerateQuestion();
        const Level10Problem& p = Level10CurrentProblem;
        ASSERT_EQ(Show(p), Show(expected)) << "seed " << seed;
        ASSERT_EQ(std::tie(p.operation, p.largerSide, p.factor),
                  std::tie(expected.operation, expected.largerSide, expected.factor));
        EXPECT_EQ(Random(1000), nextDraw) << "seed " << seed;
        EXPECT_EQ(Show(answer), Show(Level10Answer(p)));
        seen.insert(Show(p));
    }
    EXPECT_GT(seedsWithRedraw, 0);
    std::set<std::string> askable;
    for (const Outcome& o : EveryTry())
        if (Exact(o.problem).d != 1) askable.insert(Show(o.problem));
    EXPECT_EQ(seen, askable);  // every problem that may be asked turns up
}

// ---- the problem on the quiz page ----

// A quiz that begins with 1 2/3 + 2/9 = 1 8/9 and shows the choice 1 10/11
// in slot C, the correct answer in slot A or B, so that slot D shows a
// two-digit denominator as well: the widest row of choices the lesson can
// show. The clock reading (hundredths since midnight) it starts at, and its
// first question.
struct WidestQuiz {
    uint32_t clock = 0;
    Question first;
};

WidestQuiz FindWidestQuiz() {
    for (uint32_t clock = 0; clock < 8640000; ++clock) {
        RandSeed(clock);
        Question q;
        q.answer = Level10GenerateQuestion();
        if (Show(Level10CurrentProblem) != "1 2/3 + 2/9") continue;
        MakeChoices(q);
        if (q.CorrectSlot <= 2 && Show(q.Choices[2]) == "1 10/11") return {clock, q};
    }
    ADD_FAILURE() << "no quiz begins with the choice 1 10/11";
    return {};
}

// Reads the choice value drawn digit by digit from x = `startX` up to `endX`
// on the row of choices at `top`, e.g. "1 10/11": the whole part's digit
// half a line down, the numerator's digits on the row, the denominator's
// under a bar one or two DigitWidths wide (by its digit count) from the
// fraction's x, each digit one DigitWidth after the one before.
std::string ReadChoice(const Page& page, int startX, int endX, int top, const Metrics& m) {
    std::string whole, numerator, denominator;
    int fractionX = -1, wholeX = -1;
    bool inStep = true;
    for (const TraceEvent& e : page.texts) {
        if (e.text.size() != 1 || e.x < startX || e.x >= endX) continue;
        if (e.y == top + m.halfLine) whole += e.text, wholeX = e.x;
        if (e.y == top) {
            if (fractionX < 0) fractionX = e.x;
            inStep = inStep && e.x == fractionX + static_cast<int>(numerator.size()) * m.digitWidth;
            numerator += e.text;
        }
        if (e.y == top + m.lineHeight + 2) {
            inStep = inStep && e.x == fractionX + static_cast<int>(denominator.size()) * m.digitWidth;
            denominator += e.text;
        }
    }
    std::string out = whole.empty() ? "" : whole + " ";
    if (!whole.empty() && wholeX + m.digitWidth != fractionX) out += "<gap> ";
    out += numerator + "/" + denominator;
    if (!inStep) out += "(misplaced)";
    bool bar = false;
    for (const TraceEvent& b : page.shapes)
        bar = bar || (b.kind == TraceEvent::Bar && b.x1 == fractionX && b.y1 == top + m.lineHeight &&
                      b.x2 == fractionX + static_cast<int>(denominator.size()) * m.digitWidth &&
                      b.y2 == top + m.lineHeight + 2);
    return bar ? out : out + "(no bar)";
}

class Lesson10Quiz : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { StartHeadless(GetParam()); }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        CloseGraph();
        ResetLessonkit();
    }
};

TEST_P(Lesson10Quiz, ProblemRowBlankEchoAndTwoDigitChoicesStandWhereTheQuizPutsThem) {
    const WidestQuiz quiz = FindWidestQuiz();
    headless::SetClock(quiz.clock / 360000, quiz.clock / 6000 % 60, quiz.clock / 100 % 60, quiz.clock % 100);
    Typist typist;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    ASSERT_EQ(ExitCodeOf([] { RunQuiz(Lesson10Questions); }), 0);
    const std::vector<Page> questions = SplitQuestions();
    ASSERT_EQ(questions.size(), 5u);
    const Page& q = questions[0];

    // The quiz's quantities: Triplex 4, LineHeight on "L", DigitWidth on "0".
    SetTextStyle(TriplexFont, HorizDir, 4);
    const Metrics m{TextHeight("L") + 5, TextHeight("W") / 2, TextWidth("0")};
    const int row = 5 + 4 * m.lineHeight;
    const int blankX = 20 + 9 * m.digitWidth, choices = row + 5 * m.lineHeight;
    EXPECT_EQ(ReadRow(q, 20, row, m), "1 2/3 + 2/9 =");
    std::vector<std::string> lines;
    for (const TraceEvent& e : q.shapes)
        if (e.kind == TraceEvent::Line) lines.push_back(Show(ShapeBox(e)));
    const int blankY = row + m.lineHeight + m.halfLine + 4;
    EXPECT_EQ(lines, std::vector<std::string>{Show(Box{blankX, blankY, blankX + m.digitWidth, blankY})});

    // Each label, then its value; the next label 3 LineHeights after the
    // value's fraction. C shows 1 10/11 over a bar two digits wide.
    int x = 20;
    std::vector<std::string> shown, wanted;
    for (int slot = 0; slot < 4; ++slot) {
        const std::string label = std::string(1, "ABCD"[slot]) + ":";
        const TraceEvent* e = FindText(q, label);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::pair(e->x, e->y), std::pair(x, choices + m.halfLine)) << label;
        const int value = x + TextWidth(label + " ");
        x = value + m.digitWidth + 3 * m.lineHeight;  // every value here has a whole part
        shown.push_back(ReadChoice(q, value, x, choices, m));
        wanted.push_back(Show(quiz.first.Choices[slot]));
    }
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(shown[2], "1 10/11");
    EXPECT_EQ(LayoutFaults(q), std::vector<std::string>{});

    // The first key, A, is echoed in the cell above the blank; the praise
    // stands 3 LineHeights under the choices.
    std::vector<std::string> echoes;
    bool keyRead = false, praised = false;
    for (const headless::Recorded& r : headless::Record()) {
        keyRead = keyRead || r.event.kind == TraceEvent::Key;
        if (r.event.kind != TraceEvent::Text || !keyRead) continue;
        if (r.event.text == "Great Job!!!") {
            EXPECT_EQ(std::pair(r.event.x, r.event.y), std::pair(5, choices + 3 * m.lineHeight));
            praised = true;
            break;
        }
        if (r.event.text.size() == 1) {
            echoes.push_back(r.event.text);
            EXPECT_EQ(std::pair(r.event.x, r.event.y), std::pair(blankX, row + m.halfLine)) << r.event.text;
        }
    }
    EXPECT_TRUE(praised);
    ASSERT_FALSE(echoes.empty());
    EXPECT_EQ(echoes.front(), "A");
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Lesson10Quiz, testing::Values("vga", "ega", "herc", "att", "pc3270"), AdapterName);

// ---- the five pages ----

const std::vector<PageScript>& Scripts() {
    static const std::vector<PageScript> scripts = {
        {4, "B",
         {{"Introduction:", 0, 0},
          {"In this section, we will continue with", 1, 0},
          {"adding and subtracting fractions.", 1, 0},
          {"We will learn how to add or subtract", 1, 0},
          {"fractions with different denominators.", 1, 0}},
         {}},
        {4, "B",
         {{"Three key points we will use are:", 0, 0},
          {"1. You can only add or subtract", 1, 8},
          {"fractions if they have the same,", 1, 0},
          {"or a common, denominator.", 1, 0},
          {"2. One times any number is just", 1, 8},
          {"that number.", 1, 0},
          {"3. Any number divided by itself", 1, 8},
          {"is one.", 1, 0}},
         {300, 300, 300}},
        {4, "B",
         {{"Let's use these facts to solve:", 0, 0},
          {"The denominators are different so", 5, 0},  // 3 LineHeights below the row
          {"we can't add them directly.", 1, 0},
          {"But if I multiplied the first", 1, 0},
          {"denominator by 2, they would", 1, 0},
          {"both be 4, and we could add.", 1, 0},
          {"So we multiply the first fraction", 1, 0},
          {"by two-halves,", 1, 0},
          {"and then we add.", 1, 0}},
         {300, 200, 200, 200, 200, 300, 300}},
        {3, "B", {{"Here are more examples:", 0, 0}}, std::vector<int>(15, 200)},
        // The ending starts at 5 + 3 LineHeights, above the sample.
        InstructionsScript(3,
                           {{"The following problems will be multiple choice.", 0, 0},
                            {"You will be asked to add or subtract two numbers", 1, 0},
                            {"and four possible answers will be shown.", 1, 0}},
                           false),
    };
    return scripts;
}

// The page quantities of page `p` (from 0) as the page measures them.
Metrics PageMetrics(size_t p) {
    return Measure(Scripts()[p].size, Scripts()[p].lineHeightSample);
}

// Each page's prose: every text of more than two characters but the footer,
// lines stepped in pixels; every text but the footer is in the page's size.
bool IsProse(const TraceEvent& e) { return e.text.size() > 2 && e.text != ContinueFooter; }
const ScriptRules Rules{IsProse, ScriptRules::Pixels, ScriptRules::EveryText};

// Where the parts of a form of one k/k X a/b starting at x stand: the X
// clear of both bars by a quarter DigitWidth and a pixel, and a/b as far
// after the X. The row goes on two DigitWidths after a/b.
struct FormOfOneAt {
    int times, fraction, next;
};
FormOfOneAt FormParts(int x, const Metrics& m, int timesWidth) {
    const int air = m.digitWidth / 4 + 1;
    const int times = x + m.digitWidth + air, fraction = times + timesWidth + air;
    return {times, fraction, fraction + 2 * m.digitWidth};
}

// Reads a form of one at `x` on the row at `top` (e.g. "2/2 X 1/2"), each
// part where FormParts puts it, and checks that its X stands clear of both
// bars.
std::string ReadFormOfOne(const Page& page, int x, int top, const Metrics& m, int timesWidth) {
    const FormOfOneAt at = FormParts(x, m, timesWidth);
    const std::string k = ReadRow(page, x, top, m, x + 1);
    const std::string times = ReadRow(page, at.times, top, m, at.times + 1);
    const std::string fraction = ReadRow(page, at.fraction, top, m, at.fraction + 1);
    std::string out = k + " " + times + " " + fraction;
    const Box timesBox{at.times, top + m.halfLine, at.times + timesWidth - 1, top + m.halfLine + m.lineHeight - 6};
    for (const TraceEvent& s : page.shapes)
        if (s.kind == TraceEvent::Bar && Intersect(ShapeBox(s), timesBox)) out += " (X on a bar)";
    return out;
}

// Reads a row with a form of one at each x of `forms`: the items before,
// between and after them as ReadRow reads them.
std::string ReadRowWithForms(const Page& page, int startX, int top, const Metrics& m, int size,
                             std::vector<int> forms) {
    const int timesWidth = TriplexWidth(size, "X");
    std::string out;
    int x = startX;
    for (int form : forms) {
        out += ReadRow(page, x, top, m, form) + " " + ReadFormOfOne(page, form, top, m, timesWidth) + " ";
        x = FormParts(form, m, timesWidth).next;
    }
    return out + ReadRow(page, x, top, m);
}

class Lesson10Pages : public PagesOn<Lesson10> {};  // screens of 348 lines or more
class Lesson10PageColors : public PagesOn<Lesson10> {};

TEST_P(Lesson10Pages, ProseTextsLinesFooterAndPausesFollowTheScripts) {
    ExpectPagesFollowScripts(pages, Scripts(), Rules);
}

// Page 3: one row grows to the right at its own y while the prose grows
// below it; nothing is erased before the footer.
TEST_P(Lesson10Pages, PageThreeRowKeepsGrowingAboveItsProse) {
    const Page& page = pages[2];
    const Metrics m = PageMetrics(2);
    const int row = 5 + 2 * m.lineHeight;
    const int dw = m.digitWidth;
    const int form = 20 + 8 * dw;
    EXPECT_EQ(ReadRowWithForms(page, 20, row, m, 4, {form}), "1/2 + 1/4 = 2/2 X 1/2 + 1/4 = 2/4 + 1/4 = 3/4");
    int last = 0;  // the x of the row's last item, 3/4
    for (const TraceEvent& e : page.texts)
        if (e.y == row) last = std::max(last, e.x);

    // The row's items in the order drawn, with the prose lines between them.
    std::vector<std::string> order;
    for (const TraceEvent& e : page.texts) {
        if (IsProse(e) && e.y > row) order.push_back(e.text);
        if (e.y == row && (e.x == 20 || e.x == form || e.x == last))
            order.push_back(e.text + (e.x == 20 ? " first" : e.x == form ? " of the form" : " last"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "1 first", "The denominators are different so", "we can't add them directly.",
                         "But if I multiplied the first", "denominator by 2, they would",
                         "both be 4, and we could add.", "So we multiply the first fraction", "by two-halves,",
                         "2 of the form", "and then we add.", "3 last"}));
    for (const TraceEvent& s : page.shapes) EXPECT_NE(s.fillColor, 0) << "something erased";
}

// Page 4: three examples; the fourth and fifth rows start their "=" under
// the third row's "=", wherever 2 1/2 - 5/6 ended.
TEST_P(Lesson10Pages, PageFourRowsAndTheirEqualsColumn) {
    const Page& page = pages[3];
    const Metrics m = PageMetrics(3);
    const int dw = m.digitWidth;
    const int row1 = 5 + 2 * m.lineHeight, row2 = row1 + 3 * m.lineHeight, row3 = row2 + 3 * m.lineHeight;
    const int row4 = row3 + 2 * m.lineHeight, row5 = row4 + 2 * m.lineHeight;
    EXPECT_EQ(ReadRowWithForms(page, 20, row1, m, 3, {20 + 8 * dw}),
              "1/3 + 1/6 = 2/2 X 1/3 + 1/6 = 2/6 + 1/6 = 3/6 = 1/2");
    EXPECT_EQ(ReadRowWithForms(page, 20, row2, m, 3, {20 + 12 * dw}),
              "5/6 - 1/2 = 5/6 - 3/3 X 1/2 = 5/6 - 3/6 = 2/6 = 1/3");
    EXPECT_EQ(ReadRowWithForms(page, 20, row3, m, 3, {20 + 17 * dw}),
              "2 1/2 - 5/6 = 6/6 + 6/6 + 3/3 X 1/2 - 5/6");

    // The column is where the third row's first "=" was drawn.
    int column = -1;
    for (const TraceEvent& e : page.texts)
        if (e.text == "=" && e.y == row3 + m.halfLine && column < 0) column = e.x;
    EXPECT_EQ(column, 20 + 7 * dw);
    EXPECT_EQ(ReadRow(page, column, row4, m), "= 6/6 + 6/6 + 3/6 - 5/6");
    EXPECT_EQ(ReadRow(page, column, row5, m), "= 10/6 = 1 4/6 = 1 2/3");
    // "10" over " 6": the one-digit denominator with its leading space.
    const TraceEvent* six = FindText(page, " 6");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(std::pair(six->x, six->y), std::pair(column + 2 * dw, row5 + m.lineHeight + 2));
}

// Page 5: the sample problem and its choices laid out like a quiz question
// in the page's size-3 quantities, and the letter B on the blank.
TEST_P(Lesson10Pages, InstructionsSampleProblemChoicesAndLetter) {
    const Page& page = pages[4];
    const Metrics m = PageMetrics(4);
    const int row = 5 + 7 * m.lineHeight, blankX = 20 + 9 * m.digitWidth;
    EXPECT_EQ(ReadRow(page, 20, row, m), "3 1/2 + 1/6 =");
    std::vector<std::string> lines;
    for (const TraceEvent& s : page.shapes)
        if (s.kind == TraceEvent::Line) lines.push_back(Show(ShapeBox(s)));
    const int blankY = row + m.lineHeight + m.halfLine + 4;
    EXPECT_EQ(lines, std::vector<std::string>{Show(Box{blankX, blankY, blankX + m.digitWidth, blankY})});

    // B stands 2 pixels lower than the quiz's echo at the row's y + HalfLine.
    const TraceEvent* letter = FindText(page, "B");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(std::pair(letter->x, letter->y), std::pair(blankX, row + m.halfLine + 2));
    EXPECT_EQ(letter->text, page.texts[page.texts.size() - 2].text) << "the letter comes last, before the footer";

    const int choices = row + 5 * m.lineHeight;
    int x = 20;
    std::vector<std::string> shown;
    for (const char* label : {"A:", "B:", "C:", "D:"}) {
        const TraceEvent* e = FindText(page, label);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::pair(e->x, e->y), std::pair(x, choices + m.halfLine)) << label;
        const int value = x + TriplexWidth(3, std::string(label) + " ");
        x = value + m.digitWidth + 3 * m.lineHeight;
        shown.push_back(ReadRow(page, value, choices, m, x));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3 1/3", "3 2/3", "2 5/6", "3 5/6"}));
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Lesson10Pages, testing::Values("vga", "ega", "herc", "att", "pc3270"), AdapterName);

// Prose and footers in TextColor; digits, signs, the times sign, bars, the
// blank, the sample's labels and its letter in FigureColor; one colour with
// two.
TEST_P(Lesson10PageColors, EachRoleHasItsColour) {
    ExpectEveryPageColoured([](size_t, const TraceEvent& e) { return IsProse(e); });
}

INSTANTIATE_TEST_SUITE_P(ColourCounts, Lesson10PageColors, testing::Values("vga", "cga4", "cga"), AdapterName);

}  // namespace
