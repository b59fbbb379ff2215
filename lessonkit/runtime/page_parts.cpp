// page_parts.cpp - styles, sample choices, the instructions' ending, column
// rows and the quiz's problem rows shared by the pages of every level.
#include "runtime/page_parts.h"

#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/pacing.h"
#include "runtime/page.h"

void ProseStyle(int size) {
    SetColor(TextColor);
    SetTextStyle(TriplexFont, HorizDir, size);
    SetTextJustify(LeftText, TopText);
    MeasureLineHeight("W");
}

void ExpressionStyle(int size) {
    SetColor(FigureColor);
    SetTextStyle(TriplexFont, HorizDir, size);
    SetTextJustify(LeftText, TopText);
    MeasureLineHeight("W");
}

int SampleChoice(int x, int y, const std::string& label, const std::string& value) {
    ExprCursor = {x, y};
    DrawInline(label);
    // The value follows the label and one space, measured only.
    ExprCursor.x = x + TextWidth(label + " ");
    const int lastItemX = DrawItems(value);
    return lastItemX + 3 * LineHeight;
}

void SampleChoiceRow(int y, std::initializer_list<std::string> values) {
    // The row stands whole, on the screen of the sample problem above it.
    KeepWithPrevious();
    StartWholeItem(y, y + LineHeight + 2 + TextHeight("0") - 1);
    int x = 20;
    char letter = 'A';
    for (const std::string& value : values) x = SampleChoice(x, y, std::string(1, letter++) + ":", value);
    EndWholeItem();
}

int StartRow(int y) {
    ExprCursor = {20, y};
    return y;
}

int NextRowAtColumn(int rowY, int equalsX, const std::string& items) {
    const int row = rowY + 2 * LineHeight;
    ExprCursor = {equalsX, row};
    ContinueWorking();
    DrawItems(items);
    return row;
}

void InstructionsEnding(Cursor echo, const std::string& letter) {
    SetColor(TextColor);
    Prose("You should work out the problem (on\n"
          "a sheet of paper if necessary) and\n"
          "press the correct letter key.");

    SetColor(FigureColor);
    Pause(400);
    ExprCursor = echo;
    // TRANSLATORS: what a screen reader says of the sample's answer letter, drawn where the quiz echoes a key
    std::string answer = Tr("The answer is {key}.");
    const std::size_t at = answer.find("{key}");
    if (at != std::string::npos) answer.replace(at, 5, letter);
    DrawInline(letter, answer);
    ContinuePrompt(TextColor);
}

ProblemLayout DrawProblemRow(int y, const std::string& items, int blankDrop, int choiceRows,
                             const std::string& ending) {
    const int row = y + 2 * LineHeight;
    SetColor(TextColor);
    SetFillStyle(SolidFill, TextColor);
    ExprCursor = {20, row};
    DrawItems(items + " " + ending);

    // The blank lies just below the cell where the key is echoed, so clearing
    // the cell before each key leaves the blank standing.
    AnswerBlank(ExprCursor.x, row + LineHeight + HalfLine + blankDrop);

    ProblemLayout layout;
    layout.Cell = {ExprCursor.x, row + HalfLine};
    layout.answerRowY = row + choiceRows * LineHeight;
    return layout;
}
