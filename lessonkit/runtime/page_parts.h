// page_parts.h - the pieces that lesson pages of every level are written
// with, above the page model of page.h: the prose and expression styles a
// page switches between, the labelled sample choices of an instructions page,
// and an expression row that carries on under the "=" column of the row above.
#pragma once

#include <initializer_list>
#include <string>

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

// The next row of a working whose "=" signs stand in one column: ExprCursor
// goes to (equalsX, rowY + 2 LineHeights), the items are drawn from there
// (usually starting with "=") and ExprCursor is left after them, so the row
// can go on with DrawItems. Gives back the new row's y.
//   row = NextRowAtColumn(row, equalsX, "= 3 + 6/4");
int NextRowAtColumn(int rowY, int equalsX, const std::string& items);
