// page.h - the page model and fraction typesetting every lesson page is
// written with: page colours, prose lines at a text cursor, and typeset
// expressions (whole numbers, signs, fractions, mixed numbers) at an
// expression cursor, all placed from measured text sizes. Every text is said
// for a screen reader as it is drawn (spoken.h); BeginPage clears what was
// said.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

struct Cursor {
    int x = 0, y = 0;
};

// The quantities of the page being drawn, in one record: BeginPage starts
// it afresh (on every screen a page is drawn on), and ResetRuntime
// (runtime/reset.h) puts it back as at the program's start. Pages read and
// set its fields through the names below.
struct PageQuantities {
    int textColor = 1;    // prose, headers, footers
    int figureColor = 1;  // expressions, bars, drawings, emphasised words
    int lineHeight = 0;   // TextHeight(sample) + 5 in the font measured
    int digitWidth = 0;   // TextWidth of one digit
    int halfLine = 0;     // TextHeight("W") div 2
    Cursor textCursor;    // where the next prose line goes
    Cursor exprCursor;    // where the next typeset item goes
    int footerBand = 1 << 30;  // the first row of the footer's band (FooterTop)
};
extern PageQuantities PageNow;

inline int& TextColor = PageNow.textColor;
inline int& FigureColor = PageNow.figureColor;
inline int& LineHeight = PageNow.lineHeight;
inline int& DigitWidth = PageNow.digitWidth;
inline int& HalfLine = PageNow.halfLine;
inline Cursor& TextCursor = PageNow.textCursor;
inline Cursor& ExprCursor = PageNow.exprCursor;

// Shows a page: runs `page`, a procedure that begins with BeginPage and ends
// with ContinuePrompt, on as many screens as it needs. A page that does not
// fit above the footer's band continues on the next screen: the footer, a
// wait for Enter, a clear screen without a wipe, and the rest of the page.
// The screens follow the order in which the page draws its steps, so that
// nothing appears before the step that introduces it: a screen ends before
// the first step that does not fit. What must be read together stays on one
// screen: the items of a row drawn one after another, a sentence that runs
// on over lines, a line with the row or drawing it introduces (and what
// KeepWithPrevious keeps). A later screen first shows again the rows its
// steps go on with, as far as they were drawn (a row growing to the right,
// the first row of a working going on under its "=" column, see
// ContinueWorking), and a working that fits whole on the next screen moves
// there whole. On each later screen the rows shown keep the page's order and
// x, moved up so that the first starts where the page's first line did, the
// room of the rows not shown there taken out. A pause runs on the screen
// where the step before it is drawn. The page's last screen ends with its
// own footer and wipe. On a screen tall enough for the page this is one
// screen, drawn as `page()` alone would.
//
// It runs `page` once more than it has screens (the first time drawing
// nothing, to measure), so a page procedure draws no random numbers and
// changes nothing but the page quantities and the screen. A build with
// LESSONKIT_CHECKS (Debug builds and the tests' build) aborts, saying so,
// when a page draws a random number while it is measured.
void ShowPage(void (*page)());

// Chooses the page colours, puts TextCursor at (5, 5), keeps the footer's
// band clear (see FooterTop) and selects Triplex of `size`, left/top
// justified, in TextColor. It also measures LineHeight ("L"),
// HalfLine and DigitWidth ("0") in that font, so nothing of the previous page
// carries over; a page measures again after it changes font or size.
void BeginPage(int size);

// Measures LineHeight as TextHeight(sample) + 5 in the current font.
void MeasureLineHeight(const std::string& sample);
// Measures HalfLine and DigitWidth (of `digit`) in the current font.
void MeasureDigits(const std::string& digit);

// Draws a prose line at TextCursor (`gapBefore` pixels lower still), then
// moves TextCursor down one LineHeight. A line that does not end a sentence
// (with ".", "?" or "!") runs on into the prose line right below it, or into
// the first row of items or drawing under it: on a page shown over several
// screens (ShowPage), they stand on one screen.
void ProseLine(const std::string& text, int gapBefore = 0);

// A prose line drawn in pieces on one row, each in its own colour; each piece
// starts after the previous one followed by a space. Ends in TextColor and,
// like ProseLine, moves TextCursor down one LineHeight (after `gapBefore`).
struct EmphasisPiece {
    std::string text;
    int color;
};
void DrawEmphasisLine(std::initializer_list<EmphasisPiece> pieces, int gapBefore = 0);

// Prose of whole sentences, in the language in use (see language.h), from
// `gapBefore` pixels below TextCursor. Words between "*" are emphasised: in
// FigureColor, the rest in TextColor, each run of one colour a piece of
// DrawEmphasisLine. In English `text` is drawn as written, each of its lines
// (split at "\n") a prose line. A translation is set from its words and
// broken where the next word would pass the right margin (5 pixels from the
// screen's right edge), and at any "\n" it holds, never at a no-break space
// (U+00A0, U+202F); where its last line would be one word and the word
// before fits beside it, that word goes down too. An emphasised word keeps
// its colour on whichever line it falls. Each line is drawn as ProseLine or
// DrawEmphasisLine draws it, so a sentence runs on over the lines alike.
//   Prose("We know that \"two and one-third\" is\n"
//         "simply two *plus* one-third, but what");
void Prose(const char* text, int gapBefore = 0);

// The lines Prose draws for `text` (already in the language in use; "*"
// marks emphasis) when its lines may be `width` pixels wide in the current
// font; `measured` false keeps the lines as written. For tests and the page
// budget.
std::vector<std::vector<EmphasisPiece>> ProseLines(const std::string& text, bool measured, int width);

// The times sign in the language in use, a message of the catalogues: "X" as
// the lessons write it in English, the sign that language's classes write
// elsewhere ("·" in German, "×" in French, Spanish, Italian, Portuguese).
const char* TimesSign();

// Draws `text` at ExprCursor, half a line down: level with a fraction's bar;
// the sign "X" as TimesSign. DrawInline and DrawFraction leave ExprCursor
// where it is; DrawItems advances.
void DrawInline(const std::string& text);
// The same, said as `words` instead of the text itself (the sample's answer
// letter "C" as "The answer is C.").
void DrawInline(const std::string& text, const std::string& words);

// How far a mixed number's fraction stands right of its whole part `whole`:
// one DigitWidth, or the whole part's width where its last digit's ink and
// the clear column after it take more (on screens where a digit's advance
// rounds short of its ink).
int WholePartWidth(const std::string& whole);

// Draws a fraction at ExprCursor: numerator, a 3-pixel bar, denominator. The
// bar is one DigitWidth wide, two when a part has two characters; a
// one-character part against a two-character one gets a leading space, so
// ("10", "7") and ("10", " 7") both draw " 7" under "10". The bar has the
// current colour. It is one whole item (see StartWholeItem).
void DrawFraction(const std::string& numerator, const std::string& denominator);

// Draws a row of items at ExprCursor and advances past each: items are
// separated by spaces; "a/b" is a fraction, a whole number directly followed
// by a fraction is a mixed number ("2 1/3"), anything else (a whole number,
// "+", "-", "=", "X", a word) stands alone. Example: DrawItems("1 1/3 - 2/3 =").
// ExprCursor.x advances by 2 DigitWidths after a sign, a lone whole number or
// a one-digit fraction, the whole part's measured width (at least one
// DigitWidth) after the whole part of a mixed number, and 3 after a fraction
// with a two-digit part ("10/7"); after a word (an item of two characters or
// more that is not a number: "larger" in "2/5 is larger than 1/3") by its
// measured width and one space, and at least 2 DigitWidths. Gives back the x
// at which the last item starts (a mixed number's fraction counts as its own item), or
// ExprCursor.x when there are no items.
int DrawItems(const std::string& items);

// A typeset item or drawing of several pieces (a stacked fraction, a row of
// squares) stands whole on one screen: call StartWholeItem with its top and
// bottom rows before its pieces, drawn with graphics calls, and EndWholeItem
// after them. Items inside an item belong to the outermost one. Prose lines
// and typeset items of this header are such items by themselves.
void StartWholeItem(int top, int bottom);
void EndWholeItem();

// Words for a screen reader of a piece that the page draws itself with
// graphics calls inside an item (a stacked fraction's main bar: "all over"):
// said where the item is drawn, on its screen only, like the words of the
// typeset items.
void SayWithItem(const std::string& words);

// A stacked fraction's main bar, said ("all over") and written: what stands
// before it on the row over the fraction drawn next ("(2 X 3/4) / (2/3)").
// Like SayWithItem, only on the item's screen.
void MainBarItem();

// Words for a screen reader of a drawing that carries meaning (the squares
// of a candy bar, some crossed out), as the page means it: said where the
// item is drawn, after its pieces. Every such drawing has them.
void DescribeDrawing(const std::string& words);

// The next item, line or drawing stands on the same screen as the one drawn
// last (a row of answer choices with the problem above it).
void KeepWithPrevious();

// The next row goes on with the working of the row drawn last, under its
// "=" column (NextRowAtColumn says so): where a page goes on on another
// screen, the working's first row is shown again above the rows of it that
// follow there, and a working that fits whole on the next screen moves there
// whole.
void ContinueWorking();

// The short line on which an answer is expected: (x, y) to (x + DigitWidth, y).
void AnswerBlank(int x, int y);

// The footer "Press <Enter> to continue:" in `color`, the wait for Enter and
// a wipe in a random style. The footer's band is lifted first.
void ContinuePrompt(int color);

// The wait under a footer: the words of the page go out to a screen reader,
// and Enter is read from the keyboard, or from a tap or click anywhere on the
// screen (the tap target is there only while it waits).
void WaitAtFooter();

// The top row of the footer's box (SmallFont size 4, its foot 5 pixels above
// the bottom of the screen); it leaves SmallFont size 4 selected. Between
// BeginPage and ContinuePrompt nothing is drawn in the footer's band: from
// FooterClearance rows above that row to the bottom of the screen.
int FooterTop();
constexpr int FooterClearance = 2;
// The first row of the footer's band while a page is drawn (BeginPage sets
// it; ContinuePrompt puts it below the screen).
inline int& FooterBand = PageNow.footerBand;
