// pages.cpp - the five Level 8 pages: the candy bar story, subtraction by
// borrowing a whole, subtraction by improper fractions, addition by
// rearranging (each step labelled), and the instructions with a sample of the
// quiz. Each page is written step by step with pauses, so the pupil watches
// it being built, and ends with the Enter prompt and a wipe.
#include <algorithm>
#include <string>

#include "graph/graph.h"
#include "lesson8/lesson8.h"
#include "runtime/language.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"
#include "runtime/spoken.h"

namespace {

// The column of page 4's step labels: a third of the screen and 60 pixels
// in from the right edge, or further right where the widest row of the
// working (the first, which ends at `workingEnd` with the space after its
// last item) reaches past it, as where letters are set wider apart on a
// coarse screen.
int labelColumn = 0;

void PlaceStepLabels(int workingEnd) { labelColumn = std::max(GetMaxX() - GetMaxX() / 3 - 60, workingEnd); }

// A step label of page 4, in TextColor at the label column, level with the
// row's bars; drawing goes on in FigureColor. A screen reader is given the
// row and the label as two phrases.
void StepLabel(int rowY, const std::string& label) {
    SayStep();
    const int column = labelColumn;
    SetColor(TextColor);
    ExprCursor = {column, rowY};
    DrawInline(label);
    SayStep();
    SetColor(FigureColor);
}

// The next row of page 4's working, two line heights below `row`: its items
// from the "=" column and its step label. Gives back the row's y.
int StepRow(int row, int equalsX, const std::string& items, const std::string& label) {
    row = NextRowAtColumn(row, equalsX, items);
    StepLabel(row, label);
    return row;
}

}  // namespace

void ShowLesson8Page1() {
    BeginPage(4);
    MeasureLineHeight("B");
    Prose("Introduction:");
    Prose("In this section, we will continue with\n"
          "adding and subtracting fractions.");
    Pause(200);
    Prose("We start with the following problem.");
    Pause(200);

    SetColor(FigureColor);
    Prose("If I have one and one-third bars of\n"
          "candy and I give a friend two-thirds of\n"
          "a bar, how much candy do I have left?", 7);
    Pause(200);

    SetColor(TextColor);
    Prose("If a square represents one-third of a\n"
          "bar of candy, I start with this much:", 7);

    // One bar of three touching thirds, then, a square apart, the extra third.
    const int top = TextCursor.y + 7;
    const int s = LineHeight;
    SetColor(FigureColor);
    StartWholeItem(top, top + s);
    Rectangle(200, top, 200 + s, top + s);
    Rectangle(200 + s, top, 200 + 2 * s, top + s);
    Rectangle(200 + 2 * s, top, 200 + 3 * s, top + s);
    Rectangle(200 + 4 * s, top, 200 + 5 * s, top + s);
    // TRANSLATORS: what a screen reader says of the drawing of Level 8's first page: three squares side by side and one apart
    DescribeDrawing(Tr("Four squares, each one-third of a bar: three side by side, one whole bar, and one more apart."));
    EndWholeItem();
    Pause(200);

    SetColor(TextColor);
    TextCursor.y = top + s + 7;
    Prose("I now give my friend two-thirds,");
    Pause(200);

    // The two thirds given away: the third and the fourth square crossed out.
    SetColor(FigureColor);
    StartWholeItem(top, top + s);
    MoveTo(200 + 2 * s, top);
    LineTo(200 + 3 * s, top + s);
    MoveTo(200 + 3 * s, top);
    LineTo(200 + 2 * s, top + s);
    MoveTo(200 + 4 * s, top);
    LineTo(200 + 5 * s, top + s);
    MoveTo(200 + 5 * s, top);
    LineTo(200 + 4 * s, top + s);
    // TRANSLATORS: what a screen reader says when the third and the fourth square of the drawing are crossed out
    DescribeDrawing(Tr("The last square of the bar and the one apart are crossed out; two squares are left."));
    EndWholeItem();
    Pause(200);

    SetColor(TextColor);
    Prose("and I have two-thirds of a bar left.");
    ContinuePrompt(TextColor);
}

void ShowLesson8Page2() {
    BeginPage(4);
    MeasureLineHeight("W");
    Prose("Mathematically, the problem is:");
    const int row = StartRow(5 + 2 * LineHeight);

    ExpressionStyle(3);
    MeasureDigits("3");
    DrawItems("1 1/3 - 2/3 =");
    Pause(300);

    ProseStyle(4);
    TextCursor.y = row + 3 * LineHeight;
    Prose("But one and one-third is the\n"
          "same as one plus one-third.");
    Pause(200);

    ExpressionStyle(3);
    DrawItems("1 + 1/3 - 2/3 =");
    Pause(300);

    ProseStyle(4);
    Prose("One is the same as three-thirds.");
    Pause(300);

    ExpressionStyle(3);
    DrawItems("3/3 + 1/3 - 2/3 =");
    Pause(300);

    ProseStyle(4);
    Prose("Do the addition first,");
    Pause(300);

    ExpressionStyle(3);
    DrawItems("4/3 - 2/3 =");
    Pause(300);

    ProseStyle(4);
    Prose("and then the subtraction.");
    Pause(300);

    ExpressionStyle(3);
    DrawItems("2/3");
    ContinuePrompt(TextColor);
}

void ShowLesson8Page3() {
    BeginPage(4);
    MeasureLineHeight("W");
    Prose("A slightly harder problem is:");
    const int row1 = StartRow(5 + 2 * LineHeight);

    ExpressionStyle(3);
    MeasureDigits("3");
    DrawItems("2 1/3 - 1 2/3");
    const int equalsX = ExprCursor.x;  // rows 2 and 3 start under this "="
    DrawItems("=");
    Pause(300);
    const Cursor row1End = ExprCursor;

    ProseStyle(4);
    TextCursor.y = row1 + 7 * LineHeight;
    Prose("First make each number an\n"
          "improper fraction.");
    Pause(200);

    const int row2 = row1 + 2 * LineHeight;  // two size-4 line heights
    ExprCursor = {equalsX, row2};
    ExpressionStyle(3);
    DrawItems("2 1/3 =");
    Pause(200);
    DrawItems("1 + 1 + 1/3 =");
    Pause(200);
    DrawItems("3/3 + 3/3 + 1/3");
    Pause(200);
    DrawItems("= 7/3");
    Pause(200);

    const int row3 = row2 + 2 * LineHeight;  // two size-3 line heights
    ExprCursor = {equalsX, row3};
    ExpressionStyle(3);
    DrawItems("1 2/3 =");
    Pause(200);
    DrawItems("1 + 2/3 =");
    Pause(200);
    DrawItems("3/3 + 2/3");
    Pause(200);
    DrawItems("= 5/3");
    Pause(300);

    ProseStyle(4);
    Prose("Put these in the original problem,");
    Pause(200);

    ExpressionStyle(3);
    ExprCursor = row1End;
    DrawItems("7/3 - 5/3 =");
    Pause(300);

    ProseStyle(4);
    Prose("and subtract.");
    Pause(300);

    ExpressionStyle(3);
    DrawItems("2/3");
    ContinuePrompt(TextColor);
}

void ShowLesson8Page4() {
    BeginPage(3);
    MeasureLineHeight("W");  // the size-3 line height serves the whole page
    Prose("Addition is easier because the *commutative property*\n"
          "lets you rearrange and add the whole numbers\n"
          "and fractions separately.  Let's solve");

    // The working is set in size 2 but keeps the size-3 line height, so each
    // bar lies a size-3 line height below its numerator.
    int row = StartRow(TextCursor.y + LineHeight - 5);
    SetColor(FigureColor);
    SetTextStyle(TriplexFont, HorizDir, 2);
    SetTextJustify(LeftText, TopText);
    MeasureDigits("3");
    DrawItems("1 3/4 + 2 3/4");
    Pause(300);
    const int equalsX = ExprCursor.x;  // every row's "=" stands here
    DrawItems("=");
    DrawItems("1 + 3/4 + 2 + 3/4");
    PlaceStepLabels(ExprCursor.x);
    StepLabel(row, Tr("Expand"));
    Pause(300);

    row = StepRow(row, equalsX, "= 1 + 2 + 3/4 + 3/4", Tr("Rearrange"));
    Pause(300);
    row = StepRow(row, equalsX, "= 3 + 3/4 + 3/4", Tr("Add whole numbers"));
    Pause(300);
    row = StepRow(row, equalsX, "= 3 + 6/4", Tr("Add fractions"));
    Pause(300);
    row = StepRow(row, equalsX, "= 3 + 1 + 2/4", Tr("Reduce improper fraction"));
    Pause(300);
    row = StepRow(row, equalsX, "= 3 + 1 + 1/2", Tr("Simplify fraction"));
    Pause(300);
    StepRow(row, equalsX, "= 4 1/2", Tr("Combine"));
    ContinuePrompt(TextColor);
}

void ShowLesson8Instructions() {
    BeginPage(4);
    MeasureLineHeight("Mul");
    Prose("The following problems will be\n"
          "multiple choice.  You will be asked\n"
          "to add or subtract two numbers, and\n"
          "four possible answers will be shown.");
    Pause(200);

    // The sample problem, four lines below the prose, with its answer blank.
    SetColor(FigureColor);
    const int row = StartRow(TextCursor.y + 4 * LineHeight);
    MeasureDigits("3");
    DrawItems("1 1/4 - 3/4 =");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, row + LineHeight + HalfLine);

    // The sample choices, laid out like the quiz's row of answers.
    const int choiceRow = row + 3 * LineHeight;
    SampleChoiceRow(choiceRow, {"1 1/2", "2", "1/2", "3/4"});
    Pause(400);

    // How to answer, and the key a pupil would press, where the quiz echoes it.
    InstructionsEnding({blankX, row}, "C");
}
