// page.cpp - the page model and fraction typesetting: page colours, prose
// lines at TextCursor, and whole numbers, signs and fractions placed at
// ExprCursor from the measured size of text, so that every page lays itself
// out for the screen it runs on.
#include "runtime/page.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <vector>

#include "graph/console.h"
#include "graph/graph.h"
#include "runtime/pacing.h"
#include "runtime/spoken.h"

int TextColor = 1;
int FigureColor = 1;
int LineHeight = 0;
int DigitWidth = 0;
int HalfLine = 0;
Cursor TextCursor;
Cursor ExprCursor;
int FooterBand = 1 << 30;

namespace {

// While it lives, what is drawn belongs to the row whose top is `top` (or to
// the row that holds it, when one is set already): if any of it is left out
// near the footer, the page is cut at that row's top, and nothing of the row
// stays.
struct OnRow {
    int outer;
    explicit OnRow(int top) : outer(GetRowTop()) { SetRowTop(std::min(outer, top)); }
    ~OnRow() { SetRowTop(outer); }
    OnRow(const OnRow&) = delete;
    OnRow& operator=(const OnRow&) = delete;
};

// A sentence that runs on is shown whole or not at all: a prose line that
// does not end its sentence (with ".", "?" or "!"; a colon runs on into what
// it introduces) holds its row open. Its next prose line, and the first row
// of items or drawing below it, belong to the row of the sentence's first
// line, so that on a screen too short for the page whatever of it is left out
// near the footer takes the sentence along, and no page ends on half a
// sentence or on a colon with nothing after it.
int sentenceTop = NoRow;    // the top of a running sentence's first line
int sentenceNextY = NoRow;  // where its next line starts
int claimedRow = NoRow;     // the row of items it runs on into, once drawn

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

void EndSentence() {
    if (sentenceTop != NoRow && GetRowTop() == sentenceTop) SetRowTop(NoRow);
    sentenceTop = sentenceNextY = claimedRow = NoRow;
}

// Before a prose line at `y`: a line that is not the next one of the running
// sentence (right below its last, before any row it ran into) ends it.
void BeforeProseLine(int y) {
    if (y != sentenceNextY || claimedRow != NoRow) EndSentence();
}

// After a prose line at `y` whose last words are `last`: a running sentence
// keeps its first line's row in force for what is drawn next.
void EndProseLine(int y, const std::string& last) {
    if (EndsSentence(last)) {
        EndSentence();
        return;
    }
    if (sentenceTop == NoRow) sentenceTop = y;
    sentenceNextY = y + LineHeight;
    SetRowTop(sentenceTop);
}

// Before an item whose own row starts at `top`: the running sentence holds
// the first row below it (its row stays in force), and ends at any other.
void BeforeItemRow(int top) {
    if (sentenceTop == NoRow) return;
    const bool below = top >= sentenceNextY - LineHeight / 2;
    if (below && (claimedRow == NoRow || claimedRow == top))
        claimedRow = top;
    else
        EndSentence();
}

// A whole number said by DrawInline is the whole part of a mixed number when
// a fraction follows it one DigitWidth to the right, on its row: it is said
// "2 and 1 over 3". Where that fraction would start, while nothing else has
// been said since.
bool wholeJustSaid = false;
Cursor fractionAfterWhole;

void SayItem(const std::string& words) {
    wholeJustSaid = false;
    Say(words);
}

}  // namespace

void BeginPage(int size) {
    TextColor = 13;
    if (TextColor > GetMaxColor()) TextColor = GetMaxColor();
    FigureColor = TextColor - 1;
    if (FigureColor < 1) FigureColor = 1;
    TextCursor = {5, 5};
    ClearSaid();
    wholeJustSaid = false;
    // The footer's band, from two rows above the footer's box to the bottom
    // of the screen, stays clear of the page: on a screen too short for it,
    // the page is cut at the first row that would run into the footer.
    FooterBand = FooterTop() - FooterClearance;
    SetBottomBand(FooterBand);
    EndSentence();
    SetRowTop(NoRow);
    SetTextStyle(TriplexFont, HorizDir, size);
    SetTextJustify(LeftText, TopText);
    SetColor(TextColor);
    // Measure in the header's font now, so that nothing of the previous page
    // (which may have used another size) survives; pages measure again where
    // they change font or size.
    MeasureLineHeight("L");
    MeasureDigits("0");
}

void MeasureLineHeight(const std::string& sample) { LineHeight = TextHeight(sample) + 5; }

void MeasureDigits(const std::string& digit) {
    HalfLine = TextHeight("W") / 2;
    DigitWidth = TextWidth(digit);
}

void ProseLine(const std::string& text, int gapBefore) {
    TextCursor.y += gapBefore;
    BeforeProseLine(TextCursor.y);
    {
        const OnRow row(TextCursor.y);
        OutTextXY(TextCursor.x, TextCursor.y, text);
    }
    SayItem(TextWords(text));
    EndProseLine(TextCursor.y, text);
    TextCursor.y += LineHeight;
}

void DrawEmphasisLine(std::initializer_list<EmphasisPiece> pieces, int gapBefore) {
    TextCursor.y += gapBefore;
    BeforeProseLine(TextCursor.y);
    {
        const OnRow row(TextCursor.y);
        int x = TextCursor.x;
        for (const EmphasisPiece& piece : pieces) {
            SetColor(piece.color);
            OutTextXY(x, TextCursor.y, piece.text);
            SayItem(TextWords(piece.text));
            // The next piece follows this one and one space, measured only.
            x += TextWidth(piece.text + " ");
        }
    }
    SetColor(TextColor);
    EndProseLine(TextCursor.y, pieces.size() > 0 ? std::data(pieces)[pieces.size() - 1].text : std::string());
    TextCursor.y += LineHeight;
}

void DrawInline(const std::string& text) {
    // It stands on the row of the fractions beside it, which starts higher.
    BeforeItemRow(ExprCursor.y);
    const OnRow row(ExprCursor.y);
    OutTextXY(ExprCursor.x, ExprCursor.y + HalfLine, text);
    SayItem(ItemWords(text));
    wholeJustSaid = IsWholeNumber(text);
    fractionAfterWhole = {ExprCursor.x + DigitWidth, ExprCursor.y};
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
    StartWholeItem(y, y + LineHeight + 2 + TextHeight(bottom) - 1);

    OutTextXY(x, y, top);
    SetFillStyle(SolidFill, GetColor());
    Bar(x, y + LineHeight, x + w, y + LineHeight + 2);
    OutTextXY(x, y + LineHeight + 2, bottom);
    const bool mixed = wholeJustSaid && fractionAfterWhole.x == x && fractionAfterWhole.y == y;
    SayItem((mixed ? "and " : "") + FractionWords(top, bottom));
    EndWholeItem();
}

namespace {
int wholeItemDepth = 0;     // StartWholeItem calls not yet ended
int rowOutsideItem = NoRow;  // the row set before the outermost item
}  // namespace

void StartWholeItem(int top, int bottom) {
    // Only the outermost item decides; what it holds follows it.
    if (wholeItemDepth++ > 0) return;
    BeforeItemRow(top);
    rowOutsideItem = GetRowTop();
    SetRowTop(std::min(rowOutsideItem, top));
    // Cut before its first piece, so that no piece shows even for a moment;
    // the band then reaches over every piece, and each is left out.
    if (bottom >= GetBottomBand()) CutPicture(GetRowTop());
}

void EndWholeItem() {
    if (wholeItemDepth > 0 && --wholeItemDepth == 0) SetRowTop(rowOutsideItem);
}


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
        ExprCursor.x += (wholeOfMixed ? 1 : 2) * DigitWidth;
    }
    return lastItemX;
}

void AnswerBlank(int x, int y) {
    MoveTo(x, y);
    LineTo(x + DigitWidth, y);
    SayItem("blank");
}

int FooterTop() {
    SetTextStyle(SmallFont, HorizDir, 4);
    return GetMaxY() - 5 - TextHeight("P") + 1;
}

void ContinuePrompt(int color) {
    TextCursor = {5, GetMaxY() - 5};
    FooterBand = GetMaxY() + 1;
    SetBottomBand(FooterBand);
    EndSentence();
    SetRowTop(NoRow);
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    SetColor(color);
    OutTextXY(5, GetMaxY() - 5, "Press <Enter> to continue:");
    SayItem(TextWords("Press <Enter> to continue:"));
    WaitAtFooter();
    WipeScreen(Random(5));
}

void WaitAtFooter() {
    SayStep();
    // While the footer waits, a tap anywhere on the screen is Enter.
    SetTapTargets({{0, 0, GetMaxX(), GetMaxY(), '\r'}});
    WaitForEnter();
    SetTapTargets({});
}
