// pages.cpp - the six Level 9 pages: what the lesson covers, two times one
// third, whole numbers times fractions, dividing a fraction by itself and the
// flip-and-multiply rule, three divisions worked out as complex fractions, and
// the instructions with a sample of the quiz. Each page is written step by
// step with pauses, so the pupil watches it being built, and ends with the
// Enter prompt and a wipe.
#include <string>

#include "graph/graph.h"
#include "lesson9/lesson9.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"

void ShowLesson9Page1() {
    BeginPage(4);
    MeasureLineHeight("B");
    Prose("Introduction:");
    Prose("In this section, we will continue with\n"
          "multiplying fractions and will\n"
          "introduce dividing one fraction\n"
          "by another.");
    ContinuePrompt(TextColor);
}

void ShowLesson9Page2() {
    BeginPage(4);
    MeasureLineHeight("B");
    MeasureDigits("3");
    Prose("We know that \"two and one-third\" is\n"
          "simply two *plus* one-third, but what\n"
          "is two *times* one-third?");

    // The row stands two lines below the last line's top.
    const int row = TextCursor.y + LineHeight;
    SetColor(FigureColor);
    ExprCursor = {20, row};
    DrawItems("2 X 1/3 =");
    Pause(300);

    SetColor(TextColor);
    TextCursor.y = row + 3 * LineHeight;
    Prose("Two is just \"two divided by one\",\n"
          "so we have,");
    Pause(200);

    SetColor(FigureColor);
    DrawItems("2/1 X 1/3 =");
    Pause(300);

    SetColor(TextColor);
    Prose("and we multiply the fractions.");
    Pause(300);

    SetColor(FigureColor);
    DrawItems("2/3");
    ContinuePrompt(TextColor);
}

void ShowLesson9Page3() {
    BeginPage(4);
    MeasureLineHeight("B");
    MeasureDigits("3");
    Prose("This example shows us that when\n"
          "you multiply a fraction and a\n"
          "whole number, you multiply the\n"
          "whole number times the numerator\n"
          "and leave the denominator alone.");
    Prose("Here are some examples:");
    Pause(300);

    SetColor(FigureColor);
    int row = StartRow(TextCursor.y + 8);  // the last line's top + LineHeight + 8
    DrawItems("3 X 2/7 =");
    Pause(200);
    DrawItems("6/7");
    Pause(300);

    row = StartRow(row + 2 * LineHeight + 8);
    DrawItems("2 X 5/7 =");
    Pause(200);
    DrawItems("10/7 =");
    Pause(200);
    DrawItems("1 3/7");
    Pause(300);

    StartRow(row + 2 * LineHeight + 8);
    DrawItems("4 X 3/8 =");
    Pause(200);
    DrawItems("12/8 =");
    Pause(200);
    DrawItems("1 4/8 =");
    Pause(200);
    DrawItems("1 1/2");
    ContinuePrompt(TextColor);
}

void ShowLesson9Page4() {
    BeginPage(3);
    MeasureLineHeight("W");
    MeasureDigits("3");
    Prose("To understand how to divide one fraction by\n"
          "another, start with");

    // Two thirds over two thirds, two lines below the second line's top.
    const int row1 = TextCursor.y + LineHeight;
    SetColor(FigureColor);
    ExprCursor = {20, row1};
    DrawComplexFraction({2, 3}, {2, 3});
    DrawItems("=");
    Pause(300);

    // The prose and the second row stand one DigitWidth lower than whole
    // lines would put them, clear of the complex fraction.
    SetColor(TextColor);
    TextCursor.y = row1 + 4 * LineHeight + DigitWidth;
    Prose("But any number divided by itself is just one.");
    Pause(200);

    SetColor(FigureColor);
    DrawItems("1");
    Pause(300);

    SetColor(TextColor);
    Prose("We also know that");

    const int row2 = TextCursor.y + DigitWidth;  // the line's top + LineHeight + DigitWidth
    SetColor(FigureColor);
    ExprCursor = {20, row2};
    DrawItems("2/3 X 3/2 =");
    Pause(200);
    DrawItems("6/6 =");
    Pause(200);
    DrawItems("1");
    Pause(300);

    SetColor(TextColor);
    TextCursor.y = row2 + 2 * LineHeight + DigitWidth;
    Prose("So to divide one fraction by another, we flip\n"
          "the fraction in the denominator over and\n"
          "multiply it to the fraction in the numerator.");
    ContinuePrompt(TextColor);
}

void ShowLesson9Page5() {
    BeginPage(3);
    MeasureLineHeight("W");
    MeasureDigits("3");
    Prose("Here are some examples:");
    Pause(200);

    // Each row holds one complex fraction; the rest of the row stands on its
    // middle row.
    SetColor(FigureColor);
    int row = StartRow(5 + 2 * LineHeight);
    DrawComplexFraction({3, 7}, {3, 5});
    DrawItems("=");
    Pause(200);
    DrawItems("3/7 X 5/3 =");
    Pause(200);
    DrawItems("15/21 =");
    Pause(200);
    DrawItems("5/7");
    Pause(200);

    row = StartRow(row + 5 * LineHeight);
    DrawComplexFraction({4, 5}, {2, 3});
    DrawItems("=");
    Pause(200);
    DrawItems("4/5 X 3/2 =");
    Pause(200);
    DrawItems("12/10 =");
    Pause(200);
    DrawItems("6/5 =");
    Pause(200);
    DrawItems("1 1/5");
    Pause(200);

    // The multiplier and "X" stand on the row's top line; the main bar runs
    // under them.
    StartRow(row + 5 * LineHeight);
    DrawItems("2 X");
    DrawComplexFraction({3, 7}, {3, 5});
    DrawItems("=");
    Pause(200);
    DrawItems("2/1 X 3/7 X 5/3 =");
    Pause(200);
    DrawItems("30/21 =");
    Pause(200);
    DrawItems("10/7 =");
    Pause(200);
    DrawItems("1 3/7");
    ContinuePrompt(TextColor);
}

void ShowLesson9Instructions() {
    BeginPage(3);
    MeasureLineHeight("Mul");
    Prose("The following problems will be\n"
          "multiple choice.  You will be asked\n"
          "to simplify an expression, and\n"
          "four possible answers will be shown.");
    MeasureDigits("3");
    Pause(200);

    // The sample problem, laid out as the quiz lays out its problems, five
    // lines below the fourth line's top: 3 X 3/7 over 3/5.
    SetColor(FigureColor);
    SetFillStyle(SolidFill, FigureColor);
    const int top = StartRow(TextCursor.y + 4 * LineHeight);
    DrawItems("3 X");
    DrawComplexFraction({3, 7}, {3, 5});
    DrawItems("=");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, top + 2 * LineHeight + HalfLine + 4);

    // The sample choices on the answer row, as the quiz draws them.
    const int choiceRow = top + 5 * LineHeight;
    SampleChoiceRow(choiceRow, {"2 2/7", "2 1/7", "2 3/7", "1 6/7"});
    Pause(400);

    // The rest of the instructions, in the space above the sample, and the key
    // a pupil would press, where the quiz echoes it: on the middle row.
    InstructionsEnding({blankX, top + LineHeight + 2}, "B");
}
