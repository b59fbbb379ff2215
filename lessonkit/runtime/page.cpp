// page.cpp - the page model and fraction typesetting: page colours, prose
// lines at TextCursor, and whole numbers, signs and fractions placed at
// ExprCursor from the measured size of text, so that every page lays itself
// out for the screen it runs on.
#include "runtime/page.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "graph/console.h"
#include "graph/graph.h"
#include "runtime/language.h"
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

// ---- pages over several screens ----
//
// ShowPage runs a page's procedure once to measure it, drawing nothing: each
// prose line, typeset item and drawing is a unit with the rows it covers.
// Units that must stand on one screen are joined (the items of a row, a
// sentence that runs on, a line and the row it introduces), and the page is
// split by rows into screens that each end above the footer's band. Then the
// procedure runs once per screen, and each run draws only that screen's
// units, moved up so that the screen's first row starts where the page's
// first line does; a pause runs on the screen where its step was drawn.

constexpr int NoRow = 1 << 30;

enum class Pass { Direct, Measure, Screen };
Pass pass = Pass::Direct;

struct Unit {
    int top, bottom;        // the rows of its boxes (text boxes, bars, lines)
    int inkTop, inkBottom;  // the rows its ink reaches (descenders too)
};
std::vector<Unit> units;          // measured, in drawing order
std::vector<int> joinedTo;        // union-find over units
std::vector<int> unitScreen;      // the screen each unit is drawn on
std::vector<int> screenShift;     // rows every position of a screen moves up
std::vector<int> pauseAfterUnit;  // per pause: the last unit drawn before it
int unitsMet = 0;                 // units met so far in this run of the page
int pausesMet = 0;
int screenNow = 0;

int Root(int unit) {
    while (joinedTo[unit] != unit) unit = joinedTo[unit] = joinedTo[joinedTo[unit]];
    return unit;
}

void Join(int a, int b) {
    if (a >= 0 && b >= 0) joinedTo[Root(a)] = Root(b);
}

// Drawing on: the rows above the footer's band, moved up for this screen.
void DrawOnScreen() {
    SetOrigin(0, pass == Pass::Screen ? -screenShift[screenNow] : 0);
    SetClipRect(0, 0, GetMaxX(), FooterBand - 1);
}
void DrawNothing() { SetClipRect(0, 0, -1, -1); }

// A sentence that runs on is shown whole on one screen: a prose line that
// does not end its sentence (with ".", "?" or "!"; a colon runs on into what
// it introduces) is joined to its next prose line right below it, or to the
// first row of items or drawing under it, so that no screen ends on half a
// sentence or on a colon with nothing after it.
int sentenceUnit = -1;      // a unit of the running sentence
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

void EndSentence() { sentenceUnit = -1, sentenceNextY = claimedRow = NoRow; }

int unitDepth = 0;  // units open: pieces inside a unit belong to it
bool unitShown = true;
bool keepWithLast = false;  // KeepWithPrevious: the next unit joins the last

// Opens a unit covering rows top to bottom (ink from inkTop to inkBottom);
// what is drawn until EndUnit belongs to it and shows only on its screen.
// `prose`: a prose line at `top` (else an item or drawing whose row starts
// there). A unit inside another belongs to the outer one.
void BeginUnit(int top, int bottom, int inkTop, int inkBottom, bool prose) {
    if (unitDepth++ > 0) return;
    const int unit = unitsMet++;
    if (pass == Pass::Measure) {
        units.push_back({top, bottom, std::min(top, inkTop), std::max(bottom, inkBottom)});
        joinedTo.push_back(unit);
        if (keepWithLast) Join(unit, unit - 1);
        keepWithLast = false;
        if (prose) {
            // Only the next line of the running sentence goes on with it.
            if (top == sentenceNextY && claimedRow == NoRow) Join(unit, sentenceUnit);
            else EndSentence();
        } else if (sentenceUnit >= 0) {
            const bool below = top >= sentenceNextY - LineHeight / 2;
            if (below && (claimedRow == NoRow || claimedRow == top)) {
                claimedRow = top;
                Join(unit, sentenceUnit);
            } else {
                EndSentence();
            }
        }
        DrawNothing();
        return;
    }
    unitShown = pass == Pass::Direct || (unit < static_cast<int>(unitScreen.size()) && unitScreen[unit] == screenNow);
    if (unitShown) DrawOnScreen();
    else DrawNothing();
}

void EndUnit() {
    if (unitDepth == 0 || --unitDepth > 0) return;
    if (pass == Pass::Measure) DrawNothing();
    else DrawOnScreen();
}

// After a prose line at `y` whose last words are `last`: a sentence that
// runs on waits for its next line.
void EndProseLine(int y, const std::string& last) {
    if (pass != Pass::Measure) return;
    if (EndsSentence(last)) {
        EndSentence();
        return;
    }
    sentenceUnit = unitsMet - 1;
    sentenceNextY = y + LineHeight;
}

// The rows of a text drawn at y in the current style: its box and its ink.
void TextRows(int y, const std::string& text, int& top, int& bottom, int& inkTop, int& inkBottom) {
    top = y;
    bottom = y + TextHeight(text) - 1;
    TextInkRows(y, text, inkTop, inkBottom);
}

// Splits the measured units into screens: units joined, then rows that
// overlap, stand on one screen; a screen takes rows from the top down while
// their ink ends above the footer's band.
void SplitIntoScreens() {
    struct Block {
        int top, bottom, inkTop, inkBottom;
        std::vector<int> roots;
    };
    std::vector<Block> groups;
    std::vector<int> groupOf(units.size(), -1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int root = Root(static_cast<int>(i));
        if (groupOf[root] < 0) {
            groupOf[root] = static_cast<int>(groups.size());
            groups.push_back({units[i].top, units[i].bottom, units[i].inkTop, units[i].inkBottom, {root}});
        }
        Block& g = groups[groupOf[root]];
        g.top = std::min(g.top, units[i].top), g.bottom = std::max(g.bottom, units[i].bottom);
        g.inkTop = std::min(g.inkTop, units[i].inkTop), g.inkBottom = std::max(g.inkBottom, units[i].inkBottom);
    }
    std::sort(groups.begin(), groups.end(), [](const Block& a, const Block& b) { return a.top < b.top; });
    std::vector<Block> blocks;
    for (const Block& g : groups) {
        if (!blocks.empty() && g.top <= blocks.back().bottom) {
            Block& b = blocks.back();
            b.bottom = std::max(b.bottom, g.bottom);
            b.inkTop = std::min(b.inkTop, g.inkTop), b.inkBottom = std::max(b.inkBottom, g.inkBottom);
            b.roots.insert(b.roots.end(), g.roots.begin(), g.roots.end());
        } else {
            blocks.push_back(g);
        }
    }

    screenShift.assign(1, 0);
    std::vector<int> screenOfRoot(units.size(), 0);
    const int firstTop = blocks.empty() ? 5 : blocks.front().top;
    // A block taller than a screen stands alone on its screen, clipped at
    // the band (the lessons' pages have none).
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (i > 0 && b.inkBottom - screenShift.back() >= FooterBand) screenShift.push_back(b.top - firstTop);
        for (int root : b.roots) screenOfRoot[root] = static_cast<int>(screenShift.size()) - 1;
    }
    unitScreen.resize(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) unitScreen[i] = screenOfRoot[Root(static_cast<int>(i))];
}

// Whether a pause runs now: on the screen where the step before it is drawn.
bool PauseRunsHere() {
    if (pass == Pass::Measure) {
        pauseAfterUnit.push_back(unitsMet - 1);
        return false;
    }
    if (pass != Pass::Screen) return true;
    const std::size_t pause = static_cast<std::size_t>(pausesMet++);
    const int unit = pause < pauseAfterUnit.size() ? pauseAfterUnit[pause] : -1;
    return (unit < 0 ? 0 : unitScreen[unit]) == screenNow;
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

// Words for a screen reader of what a unit draws, said only where it is drawn.
void SayShown(const std::string& words) {
    if (pass == Pass::Direct || (pass == Pass::Screen && unitShown)) SayItem(words);
}

}  // namespace

void KeepWithPrevious() { keepWithLast = true; }

void SayWithItem(const std::string& words) { SayShown(words); }

void ShowPage(void (*page)()) {
    units.clear(), joinedTo.clear(), pauseAfterUnit.clear();
    unitsMet = pausesMet = 0, unitDepth = 0;
    pass = Pass::Measure;
    SetPauseGate(PauseRunsHere);
    page();
    SplitIntoScreens();
    pass = Pass::Screen;
    for (screenNow = 0; screenNow < static_cast<int>(screenShift.size()); ++screenNow) {
        unitsMet = pausesMet = 0, unitDepth = 0;
        SetPauseGate(PauseRunsHere);
        page();
    }
    pass = Pass::Direct;
    screenNow = 0;
    SetPauseGate(nullptr);
}

void BeginPage(int size) {
    TextColor = 13;
    if (TextColor > GetMaxColor()) TextColor = GetMaxColor();
    FigureColor = TextColor - 1;
    if (FigureColor < 1) FigureColor = 1;
    TextCursor = {5, 5};
    if (pass != Pass::Measure) ClearSaid();
    wholeJustSaid = false;
    // The footer's band, from two rows above the footer's box to the bottom
    // of the screen, stays clear of the page.
    FooterBand = FooterTop() - FooterClearance;
    if (pass == Pass::Measure) DrawNothing();
    else DrawOnScreen();
    EndSentence();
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
    int top, bottom, inkTop, inkBottom;
    TextRows(TextCursor.y, text, top, bottom, inkTop, inkBottom);
    BeginUnit(top, bottom, inkTop, inkBottom, true);
    OutTextXY(TextCursor.x, TextCursor.y, text);
    SayShown(TextWords(text));
    EndUnit();
    EndProseLine(TextCursor.y, text);
    TextCursor.y += LineHeight;
}

namespace {

// A prose line of pieces, each in its colour, each after the previous one
// and one space (DrawEmphasisLine).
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
    EndUnit();
    SetColor(TextColor);
    EndProseLine(TextCursor.y, pieces.empty() ? std::string() : pieces.back().text);
    TextCursor.y += LineHeight;
}

}  // namespace

void DrawEmphasisLine(std::initializer_list<EmphasisPiece> pieces, int gapBefore) {
    DrawPieces({pieces.begin(), pieces.size()}, gapBefore);
}

namespace {

// A prose line's pieces drawn in their colours: one piece in the `plain`
// colour in force as a ProseLine, several as DrawEmphasisLine draws them.
void DrawProsePieces(const std::vector<EmphasisPiece>& pieces, int gapBefore, int plain) {
    if (pieces.size() == 1 && pieces[0].color == plain) ProseLine(pieces[0].text, gapBefore);
    else DrawPieces(pieces, gapBefore);
}

// The width of a line of pieces as DrawProsePieces places them.
int PiecesWidth(const std::vector<EmphasisPiece>& pieces) {
    int width = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        width += TextWidth(i + 1 < pieces.size() ? pieces[i].text + " " : pieces[i].text);
    return width;
}

// A line as written: the runs between "*" alternate between TextColor and
// FigureColor; the spaces at a run's ends only separate it from the next.
std::vector<EmphasisPiece> WrittenLine(const std::string& line) {
    if (line.find('*') == std::string::npos) return {{line, TextColor}};
    std::vector<EmphasisPiece> pieces;
    bool emphasis = false;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('*', start);
        if (end == std::string::npos) end = line.size();
        const std::size_t first = line.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            const std::size_t last = line.find_last_not_of(' ', end - 1);
            pieces.push_back({line.substr(first, last - first + 1), emphasis ? FigureColor : TextColor});
        }
        emphasis = !emphasis;
        start = end + 1;
    }
    return pieces;
}

// Appends a word to a line's pieces: to the last piece when it has the same
// colour, as a piece of its own otherwise.
void AddWord(std::vector<EmphasisPiece>& pieces, const std::string& word, int color) {
    if (!pieces.empty() && pieces.back().color == color) pieces.back().text += " " + word;
    else pieces.push_back({word, color});
}

}  // namespace

std::vector<std::vector<EmphasisPiece>> ProseLines(const std::string& text, bool measured, int width) {
    std::vector<std::vector<EmphasisPiece>> lines;
    if (!measured) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(WrittenLine(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
    // The words, each with its colour (that of its first character) and
    // whether a forced break ("\n") precedes it.
    struct Word { std::string text; int color; bool breakBefore; };
    std::vector<Word> words;
    bool emphasis = false, breakNext = false;
    std::string word;
    int wordColor = TextColor;
    const auto endWord = [&] {
        if (!word.empty()) words.push_back({word, wordColor, breakNext}), breakNext = false;
        word.clear();
    };
    for (const char c : text) {
        if (c == '*') {
            emphasis = !emphasis;
            if (word.empty()) wordColor = emphasis ? FigureColor : TextColor;
        } else if (c == ' ' || c == '\n') {
            endWord();
            if (c == '\n') breakNext = true;
            wordColor = emphasis ? FigureColor : TextColor;
        } else {
            if (word.empty()) wordColor = emphasis ? FigureColor : TextColor;
            word += c;
        }
    }
    endWord();
    std::vector<EmphasisPiece> line;
    for (const Word& w : words) {
        if (!line.empty()) {
            std::vector<EmphasisPiece> longer = line;
            AddWord(longer, w.text, w.color);
            if (w.breakBefore || PiecesWidth(longer) > width) {
                lines.push_back(line);
                line.clear();
            }
        }
        AddWord(line, w.text, w.color);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void Prose(const char* text, int gapBefore) {
    const char* shown = Tr(text);
    const bool measured = shown != text;
    // Lines end 5 pixels from the right edge, as they start 5 from the left.
    const int width = GetMaxX() - 4 - TextCursor.x;
    // What is not emphasised keeps the colour in force (a page may set a
    // whole paragraph in FigureColor).
    const int plain = GetColor();
    for (std::vector<EmphasisPiece> line : ProseLines(shown, measured, width)) {
        for (EmphasisPiece& piece : line)
            if (piece.color == TextColor) piece.color = plain;
        DrawProsePieces(line, gapBefore, plain);
        gapBefore = 0;
    }
}

void DrawInline(const std::string& text) {
    // It stands on the row of the fractions beside it, which starts higher.
    int top, bottom, inkTop, inkBottom;
    TextRows(ExprCursor.y + HalfLine, text, top, bottom, inkTop, inkBottom);
    BeginUnit(top, bottom, inkTop, inkBottom, false);
    OutTextXY(ExprCursor.x, ExprCursor.y + HalfLine, text);
    SayShown(ItemWords(text));
    wholeJustSaid = IsWholeNumber(text);
    fractionAfterWhole = {ExprCursor.x + DigitWidth, ExprCursor.y};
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
    const bool mixed = wholeJustSaid && fractionAfterWhole.x == x && fractionAfterWhole.y == y;
    SayShown(mixed ? AndWords(FractionWords(top, bottom)) : FractionWords(top, bottom));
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
        ExprCursor.x += (wholeOfMixed ? 1 : 2) * DigitWidth;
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

int FooterTop() {
    SetTextStyle(SmallFont, HorizDir, 4);
    return GetMaxY() - 5 - TextHeight("P") + 1;
}

void ContinuePrompt(int color) {
    const bool lastScreen = pass != Pass::Screen || screenNow + 1 == static_cast<int>(screenShift.size());
    EndSentence();
    unitDepth = 0;
    keepWithLast = false;
    if (pass == Pass::Measure) return;  // measuring only: nothing is shown or awaited
    SetPauseGate(nullptr);  // the wipe's steps pause as always
    SetOrigin(0, 0);
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    TextCursor = {5, GetMaxY() - 5};
    FooterBand = GetMaxY() + 1;
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    SetColor(color);
    OutTextXY(5, GetMaxY() - 5, Tr("Press <Enter> to continue:"));
    SayItem(TextWords(Tr("Press <Enter> to continue:")));
    WaitAtFooter();
    if (lastScreen) {
        WipeScreen(Random(5));
        return;
    }
    // The page goes on on a clear screen, without a wipe.
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

void WaitAtFooter() {
    SayStep();
    // While the footer waits, a tap anywhere on the screen is Enter.
    SetTapTargets({{0, 0, GetMaxX(), GetMaxY(), '\r'}});
    WaitForEnter();
    SetTapTargets({});
}
