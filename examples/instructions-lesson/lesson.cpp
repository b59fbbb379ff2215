// lesson.cpp - a lesson that is its instructions page and its quiz: the page
// works a sample problem through, then shows a problem as the quiz will ask
// it, its four choices and the closing lines every lesson shares. The quiz adds
// a half and some quarters, with the quiz's usual choices.
#include <string>

#include "console/random.h"
#include "graph/graph.h"
#include "runtime/lesson.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"
#include "runtime/quiz.h"

namespace {

void ShowInstructions() {
    BeginPage(4);
    ProseLine("Add a half as two quarters:");
    Pause(200);

    // The working, on one row; the closing lines go under it, above the
    // sample problem.
    SetColor(FigureColor);
    MeasureDigits("3");
    const int working = StartRow(TextCursor.y + LineHeight);
    DrawItems("1/2 + 1/4 = 2/4 + 1/4 = 3/4");
    Pause(300);
    TextCursor.y = working + 2 * LineHeight + HalfLine;

    // The sample problem with its answer blank and its four choices, laid
    // out as the quiz lays them out.
    const int row = StartRow(TextCursor.y + 4 * LineHeight);
    DrawItems("1/2 + 3/4 =");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, row + LineHeight + HalfLine);
    SampleChoiceRow(row + 3 * LineHeight, {"2 1/4", "4/6", "1 1/4", "1 4/5"});
    Pause(400);

    InstructionsEnding({blankX, row}, "C");
}

// The quarters of the current question: 1/2 + quarters/4.
int Quarters = 1;

// 1/2 + 1/4 = 3/4, 1/2 + 3/4 = 1 1/4: an odd number of quarters keeps the
// sum in lowest terms.
AnswerValue GenerateSum() {
    Quarters = 2 * Random(2) + 1;
    const int sum = 2 + Quarters;  // in quarters
    return {sum / 4, sum % 4, 4};
}

ProblemLayout DrawSum(int y) { return DrawProblemRow(y, "1/2 + " + std::to_string(Quarters) + "/4", 5, 3); }

const QuestionSource Questions = {GenerateSum, DrawSum};

}  // namespace

extern const Lesson Lesson2;
const Lesson Lesson2 = {"Tessaly (Level 2)", {ShowInstructions}, &Questions};
