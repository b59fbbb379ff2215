// page_parts.cpp - styles, sample choices and column rows shared by the
// pages of every level.
#include "runtime/page_parts.h"

#include "graph/graph.h"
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

int NextRowAtColumn(int rowY, int equalsX, const std::string& items) {
    const int row = rowY + 2 * LineHeight;
    ExprCursor = {equalsX, row};
    DrawItems(items);
    return row;
}
