// typeset.cpp - prose lines at TextCursor, and whole numbers, signs and
// fractions placed at ExprCursor from the measured size of text, so that
// every page lays itself out for the screen it runs on. Each is a unit of
// the pagination (pagination.h), drawn and said only on its screen.
#include "runtime/typeset.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

#include "console/screen_reader.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/page.h"
#include "runtime/pagination.h"
#include "runtime/spoken.h"

namespace {

// A whole number said by DrawInline is the whole part of a mixed number when
// a fraction follows it one DigitWidth to the right, on its row: it is said
// "2 and 1 over 3". Where that fraction would start, while nothing else has
// been said since.
struct Typesetting {
    bool wholeJustSaid = false;
    Cursor fractionAfterWhole;
};
Typesetting typesetting;

bool IsWholeNumber(const std::string& item) {
    if (item.empty()) return false;
    for (char c : item)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool EndsSentence(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos || std::string_view(".?!").find(text[last]) != std::string_view::npos;
}

// Words for a screen reader of what a unit draws, said only where it is drawn.
void SayShown(const std::string& words) {
    if (!DrawnHere()) return;
    typesetting.wholeJustSaid = false;
    Say(words);
}

// A prose line ends the written row of the items before it.
void EndWrittenRow() {
    if (DrawnHere()) ClearWriting();
}

// The rows of a text drawn at y in the current style: its box and its ink.
void TextRows(int y, const std::string& text, int& top, int& bottom, int& inkTop, int& inkBottom) {
    top = y;
    bottom = y + TextHeight(text) - 1;
    TextInkRows(y, text, inkTop, inkBottom);
}

}  // namespace

void ResetTypesetting() { typesetting = Typesetting{}; }

void SayWithItem(const std::string& words) { SayShown(words); }

void MainBarItem() {
    if (!DrawnHere()) return;
    SayShown(AllOverWords());
    WriteAllOver();
}

void DescribeDrawing(const std::string& words) {
    if (!DrawnHere()) return;
    SayShown(words);
    TraceWords(words, false);
}

void ProseLine(const std::string& text, int gapBefore) {
    TextCursor.y += gapBefore;
    int top, bottom, inkTop, inkBottom;
    TextRows(TextCursor.y, text, top, bottom, inkTop, inkBottom);
    BeginUnit(top, bottom, inkTop, inkBottom, true);
    OutTextXY(TextCursor.x, TextCursor.y, text);
    SayShown(TextWords(text));
    EndWrittenRow();
    EndUnit();
    EndProseLine(TextCursor.y, EndsSentence(text));
    TextCursor.y += LineHeight;
}

void DrawPieces(std::span<const EmphasisPiece> pieces, int gapBefore) {
    TextCursor.y += gapBefore;
    std::string whole;
    for (const EmphasisPiece& piece : pieces) whole += piece.text + " ";
    int top, bottom, inkTop, inkBottom;
    TextRows(TextCursor.y, whole, top, bottom, inkTop, inkBottom);
    BeginUnit(top, bottom, inkTop, inkBottom, true);
    int x = TextCursor.x;
    for (const EmphasisPiece& piece : pieces) {
        SetColor(piece.color);
        OutTextXY(x, TextCursor.y, piece.text);
        SayShown(TextWords(piece.text));
        // The next piece follows this one and one space, measured only.
        x += TextWidth(piece.text + " ");
    }
    EndWrittenRow();
    EndUnit();
    SetColor(TextColor);
    EndProseLine(TextCursor.y, EndsSentence(pieces.empty() ? std::string() : pieces.back().text));
    TextCursor.y += LineHeight;
}

void DrawEmphasisLine(std::initializer_list<EmphasisPiece> pieces, int gapBefore) {
    DrawPieces({pieces.begin(), pieces.size()}, gapBefore);
}

int WholePartWidth(const std::string& whole) { return std::max(DigitWidth, TextWidth(whole)); }

const char* TimesSign() {
    // TRANSLATORS: the times sign of the typeset rows ("2 X 1/3"): the sign the
    // classes write, "×" (U+00D7) or the raised dot "·" (U+00B7).
    return Tr("X");
}

void DrawInline(const std::string& text) { DrawInline(text, ItemWords(text)); }

void DrawInline(const std::string& text, const std::string& words) {
    const std::string shown = text == "X" ? TimesSign() : text;
    // It stands on the row of the fractions beside it, which starts higher.
    int top, bottom, inkTop, inkBottom;
    TextRows(ExprCursor.y + HalfLine, shown, top, bottom, inkTop, inkBottom);
    BeginUnit(top, bottom, inkTop, inkBottom, false);
    OutTextXY(ExprCursor.x, ExprCursor.y + HalfLine, shown);
    SayShown(words);
    if (DrawnHere()) Write(shown);
    if (words != ItemWords(text) && DrawnHere()) TraceWords(words, true);
    typesetting.wholeJustSaid = IsWholeNumber(text);
    typesetting.fractionAfterWhole = {ExprCursor.x + WholePartWidth(text), ExprCursor.y};
    EndUnit();
}

void DrawFraction(const std::string& numerator, const std::string& denominator) {
    // A part of two characters (a two-digit number, or one digit with its
    // leading space) makes the bar two digits wide; a one-digit part set
    // against a two-digit one is right-aligned with a leading space.
    const bool wide = numerator.size() > 1 || denominator.size() > 1;
    const std::string top = wide && numerator.size() == 1 ? " " + numerator : numerator;
    const std::string bottom = wide && denominator.size() == 1 ? " " + denominator : denominator;
    const int x = ExprCursor.x, y = ExprCursor.y;
    const int w = wide ? 2 * DigitWidth : DigitWidth;
    int inkTop, unused, inkBottom;
    TextInkRows(y, top, inkTop, unused);
    TextInkRows(y + LineHeight + 2, bottom, unused, inkBottom);
    BeginUnit(y, y + LineHeight + 2 + TextHeight(bottom) - 1, inkTop, inkBottom, false);

    OutTextXY(x, y, top);
    SetFillStyle(SolidFill, GetColor());
    Bar(x, y + LineHeight, x + w, y + LineHeight + 2);
    OutTextXY(x, y + LineHeight + 2, bottom);
    const bool mixed = typesetting.wholeJustSaid && typesetting.fractionAfterWhole.x == x &&
                       typesetting.fractionAfterWhole.y == y;
    SayShown(mixed ? AndWords(FractionWords(top, bottom)) : FractionWords(top, bottom));
    if (DrawnHere()) WriteFraction(top, bottom);
    EndUnit();
}

void StartWholeItem(int top, int bottom) { BeginUnit(top, bottom, top, bottom, false); }

void EndWholeItem() { EndUnit(); }

int DrawItems(const std::string& items) {
    // The items are the words of `items`, split at white space.
    std::vector<std::string> list;
    for (std::size_t end = 0;;) {
        const std::size_t start = items.find_first_not_of(" \t\n\v\f\r", end);
        if (start == std::string::npos) break;
        end = items.find_first_of(" \t\n\v\f\r", start);
        list.push_back(items.substr(start, end - start));
    }

    int lastItemX = ExprCursor.x;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& item = list[i];
        lastItemX = ExprCursor.x;
        const std::size_t slash = item.find('/');
        if (slash != std::string::npos) {
            const std::string numerator = item.substr(0, slash), denominator = item.substr(slash + 1);
            DrawFraction(numerator, denominator);
            const bool wide = numerator.size() > 1 || denominator.size() > 1;
            ExprCursor.x += (wide ? 3 : 2) * DigitWidth;
            continue;
        }
        DrawInline(item);
        // The whole part of a mixed number sits one digit before its fraction.
        const bool wholeOfMixed = IsWholeNumber(item) && i + 1 < list.size() &&
                                  list[i + 1].find('/') != std::string::npos;
        // A sign or a number keeps to the digit grid; a word takes its width.
        const bool word = item.size() > 1 && !IsWholeNumber(item);
        ExprCursor.x += word           ? std::max(2 * DigitWidth, TextWidth(item + " "))
                        : wholeOfMixed ? WholePartWidth(item)
                                       : 2 * DigitWidth;
    }
    return lastItemX;
}

void AnswerBlank(int x, int y) {
    BeginUnit(y, y, y, y, false);
    MoveTo(x, y);
    LineTo(x + DigitWidth, y);
    SayShown(BlankWords());
    EndUnit();
}
