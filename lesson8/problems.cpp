// problems.cpp - the Level 8 quiz questions: a random addition or subtraction
// of two mixed numbers over one denominator, its answer in lowest terms, and
// the problem line typeset on the quiz page.
#include <string>

#include "console/random.h"
#include "graph/graph.h"
#include "lesson8/lesson8.h"
#include "runtime/page_parts.h"

Level8Problem Level8CurrentProblem;

const QuestionSource Lesson8Questions = {Level8GenerateQuestion, Level8DrawProblem};

namespace {

// A result numerator over a problem denominator that is not in lowest terms,
// and the fraction shown instead.
struct Reduction {
    int denominator, numerator;
    int reducedNumerator, reducedDenominator;
};

// Every reducible proper fraction with a denominator of 6 to 9.
const Reduction Reductions[] = {
    {6, 2, 1, 3}, {6, 3, 1, 2}, {6, 4, 2, 3},
    {8, 2, 1, 4}, {8, 4, 1, 2}, {8, 6, 3, 4},
    {9, 3, 1, 3}, {9, 6, 2, 3},
};

std::string Digit(int n) { return std::string(1, DigitTable[n]); }

}  // namespace

AnswerValue Level8Answer(const Level8Problem& problem) {
    AnswerValue answer;
    answer.denominator = problem.denominator;
    if (problem.operation == Level8Subtract) {
        // The first whole part is one more than the second: that one is
        // borrowed as denominator over denominator.
        answer.whole = 0;
        answer.numerator = problem.denominator + problem.firstNumerator - problem.secondNumerator;
    } else {
        answer.whole = problem.firstWhole + problem.secondWhole;
        answer.numerator = problem.firstNumerator + problem.secondNumerator;
        if (answer.numerator >= problem.denominator) {
            answer.whole = answer.whole + 1;
            answer.numerator = answer.numerator - problem.denominator;
        }
    }
    for (const Reduction& r : Reductions) {
        if (r.denominator == problem.denominator && r.numerator == answer.numerator) {
            answer.numerator = r.reducedNumerator;
            answer.denominator = r.reducedDenominator;
            break;
        }
    }
    return answer;
}

AnswerValue Level8GenerateQuestion() {
    Level8Problem& p = Level8CurrentProblem;
    AnswerValue answer;
    do {
        p.denominator = Random(4) + 6;
        p.secondNumerator = Random(p.denominator - 2) + 2;
        p.firstNumerator = Random(p.secondNumerator - 1) + 1;
        p.firstWhole = Random(2) + 1;
        p.secondWhole = p.firstWhole - 1;
        p.operation = Random(2) == 0 ? Level8Subtract : Level8Add;
        answer = Level8Answer(p);
    } while (answer.numerator == 0);  // a whole number answer: draw again
    return answer;
}

ProblemLayout Level8DrawProblem(int y) {
    const Level8Problem& p = Level8CurrentProblem;
    std::string items = Digit(p.firstWhole) + " " + Digit(p.firstNumerator) + "/" + Digit(p.denominator);
    items += p.operation == Level8Subtract ? " - " : " + ";
    if (p.secondWhole > 0) items += Digit(p.secondWhole) + " ";  // a whole part of 0 is not shown
    items += Digit(p.secondNumerator) + "/" + Digit(p.denominator);
    return DrawProblemRow(y, items, 5, 3);
}
