// lesson10_test.cpp - the Level 10 lesson on the headless device: every
// outcome of the problem draws weighted by its probability, the draw order,
// the answers of the edge cases, and the problem row and choices on the quiz
// page.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "graph/console.h"
#include "graph/graph.h"
#include "lesson10/lesson10.h"
#include "runtime/page.h"
#include "runtime/quiz.h"
#include "page_reader.h"
#include "test_support.h"

namespace {

using device::TraceEvent;
using page_reader::Box;
using page_reader::Intersect;
using page_reader::TextBox;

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

// The first clock reading (hundredths since midnight) at which a quiz begins
// with 1 2/3 + 2/9 = 1 8/9 and shows the choice 1 10/11 in slot C, with the
// correct answer in slot A or B, so that slot D shows a two-digit
// denominator as well: the widest row of choices the lesson can show.
uint32_t ClockOfTheWidestChoices() {
    for (uint32_t clock = 0; clock < 8640000; ++clock) {
        RandSeed(clock);
        Question q;
        q.answer = Level10GenerateQuestion();
        if (Show(Level10CurrentProblem) != "1 2/3 + 2/9") continue;
        MakeChoices(q);
        if (q.CorrectSlot <= 2 && Show(q.Choices[2]) == "1 10/11") return clock;
    }
    ADD_FAILURE() << "no quiz begins with the choice 1 10/11";
    return 0;
}

class Lesson10Quiz : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { StartHeadless(GetParam()); }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        CloseGraph();
        headless::Reset();
    }
};

TEST_P(Lesson10Quiz, ProblemRowBlankEchoAndTwoDigitChoicesStandWhereTheQuizPutsThem) {
    const uint32_t clock = ClockOfTheWidestChoices();
    headless::SetClock(clock / 360000, clock / 6000 % 60, clock / 100 % 60, clock % 100);
    Typist typist;
    headless::SetKeyWaitHook(TypeNextKey, &typist);
    int code = -1;
    try {
        RunQuiz(Lesson10Questions);
    } catch (const headless::ProgramExit& exit) {
        code = exit.code;
    }
    ASSERT_EQ(code, 0);

    // The first question, up to its praise.
    std::vector<TraceEvent> texts, shapes;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (e.kind == TraceEvent::Text) texts.push_back(e);
        if (e.kind == TraceEvent::Bar || e.kind == TraceEvent::Line) shapes.push_back(e);
        if (e.kind == TraceEvent::Text && e.text == "Great Job!!!") break;
    }
    SetTextStyle(TriplexFont, HorizDir, 4);
    const int lh = TextHeight("L") + 5, hl = TextHeight("W") / 2, dw = TextWidth("0");
    const int row = 5 + 4 * lh, below = lh + 2;
    const int blankX = 20 + 9 * dw, choices = row + 5 * lh;
    auto drawn = [&](const std::string& text, int x, int y) {
        for (const TraceEvent& e : texts)
            if (e.text == text && e.a == x && e.b == y) return true;
        return false;
    };
    auto barred = [&](int x, int y, int digits) {
        for (const TraceEvent& e : shapes)
            if (e.kind == TraceEvent::Bar && e.fillColor == TextColor && e.a == x && e.b == y + lh &&
                e.c == x + digits * dw && e.d == y + lh + 2)
                return true;
        return false;
    };

    // 1 2/3 + 2/9 = and the blank, 9 digit widths right of x = 20.
    const std::vector<std::tuple<const char*, int, int>> problem = {
        {"1", 20, row + hl},          {"2", 20 + dw, row},          {"3", 20 + dw, row + below},
        {"+", 20 + 3 * dw, row + hl}, {"2", 20 + 5 * dw, row},      {"9", 20 + 5 * dw, row + below},
        {"=", 20 + 7 * dw, row + hl},
    };
    for (const auto& [text, x, y] : problem) EXPECT_TRUE(drawn(text, x, y)) << text << " at " << x << "," << y;
    EXPECT_TRUE(barred(20 + dw, row, 1));
    EXPECT_TRUE(barred(20 + 5 * dw, row, 1));
    bool blank = false;
    for (const TraceEvent& e : shapes)
        blank = blank || (e.kind == TraceEvent::Line && e.a == blankX && e.c == blankX + dw &&
                          e.b == row + lh + hl + 4 && e.d == e.b);
    EXPECT_TRUE(blank);
    EXPECT_TRUE(drawn("A", blankX, row + hl));  // the first key, echoed in the cell above the blank

    // The choices: C shows 1 10/11 with a bar two digits wide.
    const int cFraction = 20 + TextWidth("A: ") + dw + 3 * lh + TextWidth("B: ") + dw + 3 * lh + TextWidth("C: ") + dw;
    EXPECT_TRUE(drawn("A:", 20, choices + hl));
    for (const auto& [text, x, y] : std::vector<std::tuple<const char*, int, int>>{
             {"C:", cFraction - dw - TextWidth("C: "), choices + hl},
             {"1", cFraction - dw, choices + hl},
             {"1", cFraction, choices},
             {"0", cFraction + dw, choices},
             {"1", cFraction, choices + below},
             {"1", cFraction + dw, choices + below}})
        EXPECT_TRUE(drawn(text, x, y)) << text << " at " << x << "," << y;
    EXPECT_TRUE(barred(cFraction, choices, 2));
    EXPECT_TRUE(drawn("Great Job!!!", 5, choices + 3 * lh));

    // Nothing of the question leaves the screen, and no two texts shown
    // together overlap (a wrong key's echo and "Sorry...try again" are
    // cleared before the next key).
    std::vector<TraceEvent> shown;
    for (const TraceEvent& e : texts)
        if (!(e.a == blankX && e.b == row + hl) && e.text != "Sorry...try again") shown.push_back(e);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Box b = TextBox(shown[i]);
        EXPECT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 <= GetMaxX() && b.y2 <= GetMaxY()) << shown[i].text;
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(Intersect(b, TextBox(shown[j]))) << shown[i].text << " and " << shown[j].text;
    }
    for (const TraceEvent& e : shapes) EXPECT_TRUE(e.c <= GetMaxX() && e.d <= GetMaxY());
}

INSTANTIATE_TEST_SUITE_P(TallScreens, Lesson10Quiz, testing::Values("vga", "ega", "herc", "att", "pc3270"));

}  // namespace
