// lesson.cpp - the smallest whole lesson, the template a new lesson starts
// from (docs/new-lesson.md): an introduction page, the instructions page that
// shows how the quiz is answered, a quiz of two fractions over sevenths to
// add, and the record that makes them a lesson.
#include <string>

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
    ProseLine("Adding fractions with one denominator");
    ProseLine("Add the numerators and keep the", 8);
    ProseLine("denominator:");
    Pause(100);
    SetColor(FigureColor);
    ExprCursor = {20, TextCursor.y + LineHeight};
    DrawItems("1/7 + 3/7 = 4/7");
    ContinuePrompt(TextColor);
}

// The last page: a sample problem as the quiz shows it, its four choices,
// and the closing lines every lesson shares.
void ShowInstructions() {
    BeginPage(4);
    ProseLine("The following problems will be");
    ProseLine("multiple choice: add the two");
    ProseLine("fractions and choose the sum.");
    Pause(200);

    SetColor(FigureColor);
    const int row = StartRow(TextCursor.y + 4 * LineHeight);
    MeasureDigits("3");
    DrawItems("2/7 + 3/7 =");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, row + LineHeight + HalfLine);
    SampleChoiceRow(row + 3 * LineHeight, {"1 5/7", "5/9", "5/7", "2 5/8"});
    Pause(400);

    InstructionsEnding({blankX, row}, "C");
}

// The problem of the current question: first/7 + second/7.
struct Sum {
    int first = 1, second = 1;
} CurrentSum;

// Sevenths of 1 to 3 each: the sum, 2/7 to 6/7, is proper and in lowest terms.
AnswerValue GenerateSum() {
    CurrentSum = {Random(3) + 1, Random(3) + 1};
    return {0, CurrentSum.first + CurrentSum.second, 7};
}

// The problem row: "2/7 + 3/7 =" and the answer blank.
ProblemLayout DrawSum(int y) {
    const std::string items = std::to_string(CurrentSum.first) + "/7 + " + std::to_string(CurrentSum.second) + "/7";
    return DrawProblemRow(y, items, 5, 3);
}

// The choices are the quiz's usual ones (the sum and three near misses).
const QuestionSource Questions = {GenerateSum, DrawSum};

}  // namespace

extern const Lesson Lesson1;
const Lesson Lesson1 = {"Tessaly (Level 1)", {ShowPage1, ShowInstructions}, &Questions};
