// problems.cpp - the Level 10 quiz questions: a random mixed number plus or
// minus a proper fraction whose denominator is 2 or 3 times the other one,
// its answer in lowest terms, and the problem row typeset on the quiz page.
#include <string>

#include "console/random.h"
#include "graph/graph.h"
#include "lesson10/lesson10.h"
#include "runtime/page_parts.h"

Level10Problem Level10CurrentProblem;

const QuestionSource Lesson10Questions = {Level10GenerateQuestion, Level10DrawProblem};

namespace {

// A uniform random integer from `low` to `high`, both included.
int Draw(int low, int high) { return low + Random(high - low + 1); }

}  // namespace

AnswerValue Level10Answer(const Level10Problem& p) {
    // Both operands over the larger denominator: the one with the smaller
    // denominator is multiplied by k/k.
    AnswerValue answer;
    int first = 0, second = 0;
    if (p.largerSide == Level10SecondLarger) {
        answer.denominator = p.secondDenominator;
        first = p.whole * p.secondDenominator + p.factor * p.firstNumerator;
        second = p.secondNumerator;
    } else {
        answer.denominator = p.firstDenominator;
        first = p.whole * p.firstDenominator + p.firstNumerator;
        second = p.factor * p.secondNumerator;
    }
    int total = p.operation == Level10Add ? first + second : first - second;

    answer.whole = 0;
    while (total > answer.denominator) {
        answer.whole = answer.whole + 1;
        total = total - answer.denominator;
    }
    answer.numerator = total;
    if (answer.numerator == answer.denominator) return answer;  // a whole number

    // Lowest terms: every candidate divisor from the numerator down to 2.
    for (int d = answer.numerator; d >= 2; --d) {
        if (answer.numerator % d == 0 && answer.denominator % d == 0) {
            answer.numerator = answer.numerator / d;
            answer.denominator = answer.denominator / d;
        }
    }
    return answer;
}

AnswerValue Level10GenerateQuestion() {
    Level10Problem& p = Level10CurrentProblem;
    AnswerValue answer;
    do {
        p.operation = Draw(0, 1) == 0 ? Level10Add : Level10Subtract;
        p.largerSide = Draw(0, 1) == 0 ? Level10SecondLarger : Level10FirstLarger;
        p.factor = Draw(2, 3);
        if (p.largerSide == Level10SecondLarger) {
            p.firstDenominator = Draw(2, 3);
            p.secondDenominator = p.factor * p.firstDenominator;
        } else {
            p.secondDenominator = Draw(2, 3);
            p.firstDenominator = p.factor * p.secondDenominator;
        }
        p.firstNumerator = Draw(1, p.firstDenominator - 1);
        p.secondNumerator = Draw(1, p.secondDenominator - 1);
        p.whole = Draw(1, 2);
        answer = Level10Answer(p);
    } while (answer.numerator == answer.denominator);  // a whole number: draw everything again
    return answer;
}

ProblemLayout Level10DrawProblem(int y) {
    const Level10Problem& p = Level10CurrentProblem;
    const std::string items = DigitText(p.whole) + " " + DigitText(p.firstNumerator) + "/" +
                              DigitText(p.firstDenominator) + (p.operation == Level10Add ? " + " : " - ") +
                              DigitText(p.secondNumerator) + "/" + DigitText(p.secondDenominator);
    return DrawProblemRow(y, items, 4, 5);
}
