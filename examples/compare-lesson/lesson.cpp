// lesson.cpp - a lesson whose questions are of another kind than a sum
// worked out: each shows a fraction and asks which of four others it is
// larger than. The question source gives its own problem row ("2/5 is larger
// than" and the answer blank, no "=") and its own four choices: one smaller
// fraction and three larger ones.
#include <numeric>
#include <string>
#include <vector>

#include "console/random.h"
#include "graph/graph.h"
#include "runtime/lesson.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"
#include "runtime/quiz.h"

namespace {

void ShowPage1() {
    BeginPage(4);
    ProseLine("Which of two fractions is larger?");
    ProseLine("Give them one denominator, then", 8);
    ProseLine("compare the numerators:");
    Pause(100);
    SetColor(FigureColor);
    MeasureDigits("3");
    int row = StartRow(TextCursor.y + LineHeight);
    DrawItems("2/5 = 6/15");
    Pause(300);
    row = StartRow(row + 3 * LineHeight);
    DrawItems("1/3 = 5/15");
    Pause(300);
    StartRow(row + 3 * LineHeight);
    DrawItems("2/5 is larger than 1/3");
    ContinuePrompt(TextColor);
}

void ShowInstructions() {
    BeginPage(4);
    ProseLine("The following problems will be");
    ProseLine("multiple choice: choose the fraction");
    ProseLine("that the one shown is larger than.");
    Pause(200);

    SetColor(FigureColor);
    const int row = StartRow(TextCursor.y + 4 * LineHeight);
    MeasureDigits("3");
    DrawItems("2/5 is larger than");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, row + LineHeight + HalfLine);
    SampleChoiceRow(row + 3 * LineHeight, {"3/4", "1/2", "1/3", "4/7"});
    Pause(400);

    InstructionsEnding({blankX, row}, "C");
}

struct Fraction {
    int numerator, denominator;
};

// The proper fractions in lowest terms with a denominator of 2 to 9, no two
// of one value.
std::vector<Fraction> ProperFractions() {
    std::vector<Fraction> all;
    for (int d = 2; d <= 9; ++d)
        for (int n = 1; n < d; ++n)
            if (std::gcd(n, d) == 1) all.push_back({n, d});
    return all;
}

bool Less(const Fraction& a, const Fraction& b) { return a.numerator * b.denominator < b.numerator * a.denominator; }

// The current question: the fraction shown, the smaller choice (the right
// one) and three larger ones.
struct Comparison {
    Fraction shown{2, 5};
    Fraction smaller{1, 3};
    Fraction larger[3] = {{3, 4}, {1, 2}, {4, 7}};
} Current;

// Picks `count` different fractions of `pool` at random into `out`.
void PickDifferent(std::vector<Fraction> pool, int count, Fraction* out) {
    for (int i = 0; i < count; ++i) {
        const int at = Random(static_cast<int>(pool.size()));
        out[i] = pool[at];
        pool.erase(pool.begin() + at);
    }
}

// A fraction shown with at least one smaller one and three larger ones, and
// the choices drawn for it: every random number of the question is drawn
// here, before the problem is drawn.
AnswerValue GenerateComparison() {
    const std::vector<Fraction> all = ProperFractions();
    std::vector<Fraction> shown;
    for (const Fraction& f : all) {
        int below = 0, above = 0;
        for (const Fraction& g : all) below += Less(g, f), above += Less(f, g);
        if (below >= 1 && above >= 3) shown.push_back(f);
    }
    PickDifferent(shown, 1, &Current.shown);
    std::vector<Fraction> larger, smaller;
    for (const Fraction& g : all) {
        if (Less(Current.shown, g)) larger.push_back(g);
        if (Less(g, Current.shown)) smaller.push_back(g);
    }
    PickDifferent(smaller, 1, &Current.smaller);
    PickDifferent(larger, 3, Current.larger);
    return {0, Current.smaller.numerator, Current.smaller.denominator};
}

// "2/5 is larger than" and the blank where the pupil's letter goes.
ProblemLayout DrawComparison(int y) {
    const std::string shown = std::to_string(Current.shown.numerator) + "/" + std::to_string(Current.shown.denominator);
    return DrawProblemRow(y, shown + " is larger than", 5, 3, "");
}

// The smaller fraction in a slot drawn at random, the larger ones in the
// others in the order they were drawn.
void MakeComparisonChoices(Question& question) {
    question.CorrectSlot = Random(4) + 1;
    int next = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        const Fraction& f = slot == question.CorrectSlot ? Current.smaller : Current.larger[next++];
        question.Choices[slot - 1] = {0, f.numerator, f.denominator};
    }
}

const QuestionSource Questions = {GenerateComparison, DrawComparison, MakeComparisonChoices};

}  // namespace

extern const Lesson Lesson3;
const Lesson Lesson3 = {"Tessaly (Level 3)", {ShowPage1, ShowInstructions}, &Questions};
