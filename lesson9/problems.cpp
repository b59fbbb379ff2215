// problems.cpp - the Level 9 quiz questions: a whole number times a proper
// fraction, divided by a second fraction, its answer in lowest terms, and the
// problem typeset as a complex fraction on the quiz page. The complex
// fraction itself is drawn here too; the introduction pages use it as well.
#include <string>

#include "console/random.h"
#include "graph/graph.h"
#include "lesson9/lesson9.h"
#include "runtime/page.h"

Level9Problem Level9CurrentProblem;

const QuestionSource Lesson9Questions = {Level9GenerateQuestion, Level9DrawProblem};

void DrawComplexFraction(const Level9Fraction& upper, const Level9Fraction& lower) {
    // Every expression row starts at x = 20; the main bar reaches 8 pixels
    // further left, under whatever stands before the complex fraction too.
    const int mainBarLeft = 20 - 8;
    const int x = ExprCursor.x, y = ExprCursor.y;
    const Cursor middleRow = {x + 2 * DigitWidth + 8, y + LineHeight + 2};

    // Like a fraction, the stacked form stands whole on one screen.
    const std::string lowest = DigitText(lower.denominator);
    StartWholeItem(y, y + 3 * LineHeight + 7 + TextHeight(lowest) - 1);

    DrawFraction(DigitText(upper.numerator), DigitText(upper.denominator));

    SetFillStyle(SolidFill, GetColor());
    Bar(mainBarLeft, y + 2 * LineHeight + 2, x + DigitWidth + 8, y + 2 * LineHeight + 5);
    MainBarItem();  // what stands above the main bar is over what stands below

    ExprCursor.y = y + 2 * LineHeight + 5;
    DrawFraction(DigitText(lower.numerator), lowest);

    EndWholeItem();

    // The middle row: inline items after it stand level with the main bar.
    ExprCursor = middleRow;
}

AnswerValue Level9Answer(const Level9Problem& problem) {
    // Flip the lower fraction and multiply.
    int p = problem.Multiplier * problem.Upper.numerator * problem.Lower.denominator;
    int q = problem.Upper.denominator * problem.Lower.numerator;

    int whole = 0;
    while (p > q) {
        whole = whole + 1;
        p = p - q;
    }
    if (p == q) return {whole + 1, 0, 1};  // a whole number: never asked

    // Lowest terms: the first k that divides both is their greatest common
    // divisor; the loop runs on to 2 regardless.
    for (int k = p; k >= 2; --k) {
        if (p % k == 0 && q % k == 0) {
            p = p / k;
            q = q / k;
        }
    }
    return {whole, p, q};
}

AnswerValue Level9GenerateQuestion() {
    Level9Problem& problem = Level9CurrentProblem;
    AnswerValue answer;
    do {
        problem.Upper.denominator = Random(3) + 2;
        problem.Upper.numerator = Random(problem.Upper.denominator - 1) + 1;
        problem.Lower.denominator = Random(3) + 3;
        problem.Lower.numerator = Random(problem.Lower.denominator - 2) + 2;
        problem.Multiplier = Random(3) + 1;
        answer = Level9Answer(problem);
    } while (answer.numerator == 0);  // a whole-number quotient: draw again
    return answer;
}

ProblemLayout Level9DrawProblem(int y) {
    const Level9Problem& problem = Level9CurrentProblem;
    const int top = y + LineHeight;
    SetColor(TextColor);
    SetFillStyle(SolidFill, TextColor);
    ExprCursor = {20, top};

    DrawInline(DigitText(problem.Multiplier));  // also when it is 1
    ExprCursor.x += 2 * DigitWidth;
    DrawInline("X");
    ExprCursor.x += 2 * DigitWidth;

    DrawComplexFraction(problem.Upper, problem.Lower);
    DrawInline("=");
    ExprCursor.x += 2 * DigitWidth;

    // The blank lies two pixels below the cell where the key is echoed, so
    // clearing the cell before each key leaves the blank standing.
    const int blankX = ExprCursor.x;  // 20 + 8 DigitWidths + 8
    AnswerBlank(blankX, top + 2 * LineHeight + HalfLine + 4);

    ProblemLayout layout;
    layout.Cell = {blankX, top + LineHeight + HalfLine + 2};
    layout.answerRowY = top + 5 * LineHeight;
    return layout;
}
