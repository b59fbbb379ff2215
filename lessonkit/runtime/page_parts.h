// page_parts.h - the pieces that lesson pages of every level are written
// with, above the page model of page.h: the prose and expression styles a
// page switches between, the labelled sample choices and the shared ending
// of an instructions page, an expression row that carries on under the "="
// column of the row above, and the quiz's problem row of items.
#pragma once

#include <initializer_list>
#include <string>

#include "runtime/page.h"
#include "runtime/quiz.h"

// Prose: SetColor(TextColor), Triplex of `size`, left/top justified, and
// LineHeight measured anew in that font. HalfLine and DigitWidth are kept.
void ProseStyle(int size);

// Typeset expressions: SetColor(FigureColor), Triplex of `size`, left/top
// justified, and LineHeight measured anew in that font. HalfLine and
// DigitWidth are kept; a page measures them with MeasureDigits where it says.
void ExpressionStyle(int size);

// One sample choice of an instructions page, laid out like the quiz's row of
// answers: its label ("A:") at (x, y + HalfLine), then its value as items
// (DrawItems: "1 1/2", "2", "3/4") at x + TextWidth of the label and one
// space. Gives back the x of the next label: 3 LineHeights right of where the
// value's last item starts (its fraction, or its whole number when it has
// none). Drawn in the current colour.
//   int x = 20;
//   x = SampleChoice(x, row, "A:", "1 1/2");
//   x = SampleChoice(x, row, "B:", "2");
int SampleChoice(int x, int y, const std::string& label, const std::string& value);

// The four sample choices of an instructions page on row `y`: "A:" to "D:"
// from x = 20, each placed by SampleChoice after the one before. They stand
// on the screen of what was drawn last (the sample problem's answer blank).
//   SampleChoiceRow(row, {"1 1/2", "2", "1/2", "3/4"});
void SampleChoiceRow(int y, std::initializer_list<std::string> values);

// The end every instructions page shares: how to work out and answer a
// problem, in three prose lines in TextColor at TextCursor; then, after a
// pause, the letter a pupil would press (`letter`, drawn inline in
// FigureColor at `echo`, where the quiz echoes a key); and the footer, its
// wait and a wipe.
//   InstructionsEnding({blankX, row}, "C");
void InstructionsEnding(Cursor echo, const std::string& letter);

// The quiz's problem row for a level whose problem is a row of items: on the
// row 2 LineHeights below `y`, from x = 20, in TextColor (bars too), the
// items (DrawItems: "1 1/3 - 2/3") and `ending`, then the answer blank, its
// line LineHeight + HalfLine + `blankDrop` pixels below the row's top. The
// ending is "=" for a problem worked out to its answer; a problem of another
// kind gives its own words or none ("2/5 is larger than", ""). The key is
// echoed where the blank starts, half a line down; the choices go
// `choiceRows` LineHeights below the row.
//   return DrawProblemRow(y, "1 1/3 - 2/3", 5, 3);
ProblemLayout DrawProblemRow(int y, const std::string& items, int blankDrop, int choiceRows,
                             const std::string& ending = "=");

// A new expression row at `y`: ExprCursor goes to (20, y). Gives back y.
//   const int row = StartRow(5 + 2 * LineHeight);
int StartRow(int y);

// The next row of a working whose "=" signs stand in one column: ExprCursor
// goes to (equalsX, rowY + 2 LineHeights), the items are drawn from there
// (usually starting with "=") and ExprCursor is left after them, so the row
// can go on with DrawItems. The row belongs to the working of the row above
// (ContinueWorking). Gives back the new row's y.
//   row = NextRowAtColumn(row, equalsX, "= 3 + 6/4");
int NextRowAtColumn(int rowY, int equalsX, const std::string& items);
