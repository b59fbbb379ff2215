// font.h - stroked fonts: parsing an embedded font image, measuring and
// drawing text with it at a scale chosen for the screen mode.
//
// A font image is a header line "lessonkit-font NAME" (NAME one of TRIP,
// LITT, SANS, GOTH) followed by the glyphs of printable ASCII in the Hershey
// text format; a line "single-stroke form" and a second such set may follow,
// a lighter form of the same design drawn where the pixels are too coarse
// for the font's own strokes. Glyph coordinates are font units; a Scale maps them to pixels.
//
// Text is UTF-8. Beyond printable ASCII a font draws the accented letters,
// marks and quotes of the lessons' languages, composed from its own glyphs
// when the first of them is looked up (see font_compose.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace strokefont {

struct Point { int x, y; };

// A pen-down polyline: `count` points of the font's point table from `first`.
struct Stroke { std::uint32_t first, count; };

struct Glyph {
    int left = 0, right = 0;  // advance is right - left (units)
    // Its strokes: `strokeCount` entries of the font's stroke table from
    // `firstStroke` (see StrokesOf).
    std::uint32_t firstStroke = 0, strokeCount = 0;
};

// A character beyond printable ASCII, in both forms of the font.
struct ExtraGlyph {
    char32_t code;
    Glyph glyph, thin;
};

struct Font {
    int number = 0;            // TriplexFont, SmallFont, SansSerifFont or GothicFont
    Glyph glyphs[96];          // ' ' .. '\x7f'
    int top = 0, bottom = 0;   // ink extent of the whole font, in units (y down)
    int capTop = 0, baseline = 0;  // top and foot of the capitals ('H'), in units
    // The single-stroke form of the same design, for small pixel sizes.
    bool hasThin = false;
    Glyph thin[96];
    // The points (units) and strokes of both sets, a glyph's in a run.
    // The composed characters, by code point, and their points and strokes
    // at the end of the tables: they are made the first time a character
    // beyond printable ASCII is measured or drawn (most texts have none, and
    // a program's first picture need not wait for them), so the tables grow
    // then, on a font that is otherwise read only.
    mutable std::vector<Point> points;
    mutable std::vector<Stroke> strokes;
    mutable std::vector<ExtraGlyph> extra;
    mutable bool composed = false;
};

// The pen-down polylines of `glyph`, a glyph of `font`, each a span of points.
struct GlyphStrokes {
    const Font* font;
    std::uint32_t first, count;

    std::span<const Point> operator[](std::uint32_t k) const {
        const Stroke& s = font->strokes[first + k];
        return {font->points.data() + s.first, s.count};
    }
    std::uint32_t size() const { return count; }

    struct Iterator {
        const GlyphStrokes* strokes;
        std::uint32_t k;
        std::span<const Point> operator*() const { return (*strokes)[k]; }
        Iterator& operator++() {
            ++k;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return k != other.k; }
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count}; }
};

inline GlyphStrokes StrokesOf(const Font& font, const Glyph& glyph) {
    return {&font, glyph.firstStroke, glyph.strokeCount};
}

// Parses an image. On failure returns false and says why in `error`: a bad or
// unknown header, a malformed glyph number or pair count, a count that does
// not match the pairs, a line holding an odd number of coordinate characters,
// a coordinate that is not a printable character, a broken pen-up pair,
// bearings in the wrong order, missing glyphs, data after the last glyph or a
// font without ink. A glyph record may continue over line breaks (never in
// the middle of a pair); LF and CR LF line ends are both accepted. Bearings
// that do not span their glyph's ink are widened to it.
bool Parse(const unsigned char* data, std::size_t size, Font& out, std::string& error);

// A font as Parse leaves it, written out as constant tables at build time
// for the images a program carries (tools/font_tables.cpp), with the image
// they were parsed from: registering a carried font then parses nothing, and
// a program's first picture does not wait for its fonts. The points are
// pairs of coordinates (x, y) and the strokes pairs (first, count), packed
// small: font coordinates lie within +-127 and a font has fewer than 65536
// points.
struct FontTables {
    const unsigned char* image;
    std::size_t imageSize;
    int number;
    Glyph glyphs[96];
    int top, bottom, capTop, baseline;
    bool hasThin;
    Glyph thin[96];
    const signed char* points;
    std::size_t pointCount;
    const std::uint16_t* strokes;
    std::size_t strokeCount;
};

// The font that `tables` hold.
void FromTables(const FontTables& tables, Font& out);

// Pixels per font unit, horizontally and vertically, whether the font's
// single-stroke form is drawn (and measured) instead of its own glyphs, and
// the least margin above the capitals in pixels (the air a screen with rows
// to spare gives a line).
struct Scale { double sx = 1, sy = 1; bool thin = false; int air = 0; };

// A tall page that text must fit on: `lines` lines of text of `size`, each
// TextHeight + 5 pixels, and `pixels` more. The program names its tallest
// pages so that the scale chosen for a screen leaves room for them.
struct PageBudget { int size; double lines; int pixels; };

// The scale of text size 1..4 (4 the normal size, smaller sizes smaller;
// SmallFont is a size smaller than the others at the same size number) on a
// screen of the given size whose pixels have the shape `pixelAspect` (width
// / height). Text keeps its shape on a 4:3 picture, but small sizes are
// drawn taller (by at most a third) where their capitals would be too short
// to read, and text is squeezed vertically (by at most a fifth) where the
// pages of `budget` need it; on screens too coarse for that, legibility
// floors win. Where the pages leave rows to spare, the margin above the
// capitals grows (up to a third of their height), so that lines and the parts
// of a fraction get air.
Scale ScaleFor(const Font& font, int size, int screenW, int screenH, double pixelAspect,
               const PageBudget* budget = nullptr, int budgetCount = 0);

// The width of the text as Draw sets it: the sum of the characters' advances,
// scaled and rounded, and more where neighbours are moved apart or the last
// ink needs its clear column (at small scales, where side bearings come to
// less than a pixel). Characters the font does not hold (see HasCharacter),
// and bytes that are not UTF-8, take no room and draw nothing.
int TextWidth(const Font& font, Scale scale, const std::string& text);

// The text box's height, the same for every text: the capitals and digits,
// which stand on the box's last row, and above them a margin as tall as the
// font's ink above its capitals (brackets), at least 2 pixels and at least
// the scale's air. Descenders and
// the feet of brackets hang below the box by at most Descent rows.
int TextHeight(const Font& font, Scale scale);
int Descent(const Font& font, Scale scale);

// Draws `text` with its box's top left at (x, y): every stroke segment is
// handed to `line` in pixels (both ends included). They lie inside the box
// of TextWidth x TextHeight, except for descenders, which reach at most
// Descent rows below it. Each character starts at
// x + round(advances before it x sx), moved right where its ink would share
// or touch a column with the ink before it, so that one clear column always
// parts two neighbours' inks; and the last ink keeps a clear column before
// the box's right edge. Every copy of a letter is drawn alike, and a
// character is drawn the same whatever follows it. Nothing is allocated.
using LineFn = void (*)(void* ctx, int x1, int y1, int x2, int y2);
void Draw(const Font& font, Scale scale, int x, int y, const std::string& text, LineFn line, void* ctx);

// ---- characters beyond printable ASCII (font_compose.cpp) ----

// Composes the extra characters from the font's own glyphs, in both forms
// (text measuring and drawing call it once, before the first such character
// is looked up): the letters with acute, grave, circumflex, tilde,
// diaeresis or cedilla of Spanish, French, German, Italian and Portuguese in
// both cases, the inverted question and exclamation marks, guillemets, the
// low and high double quotes, the turned and typographic apostrophes, oe and
// OE, the sharp s, the no-break spaces, and the times signs: the middle dot
// and the cross. A mark stands above the letter's measured top; everything
// stays inside the font's ink extent. Beside them it keeps the forms drawn
// on the coarsest screens (see kCoarseForm).
void ComposeExtraGlyphs(Font& font);

// Where a glyph is fitted to the pixel grid (the coarsest screens, where a
// letter is four or five pixels wide), some characters are drawn in a form
// of their own: a single-storey "a" closes there into a box that reads as an
// "o", so "a" and its accented letters take the double-storey form composed
// from the face's own "n" and "a"; and the chevrons of a guillemet, set close
// together elsewhere, stand further apart so that they stay two. These forms
// are kept among the extra glyphs under the character's code plus
// kCoarseForm, a private-use plane that no text holds.
constexpr char32_t kCoarseForm = 0xF0000;

// The glyph of a character beyond printable ASCII, or null.
const Glyph* ExtraGlyphOf(const Font& font, char32_t code, bool thin);

// Whether the font draws `code` (printable ASCII or a composed character).
bool HasCharacter(const Font& font, char32_t code);

// Reads the UTF-8 character at text[i] and moves i past it; a byte that does
// not start a well-formed character is kNoCharacter (and i moves past that
// byte alone).
constexpr char32_t kNoCharacter = 0xFFFFFFFF;
char32_t NextCodePoint(const std::string& text, std::size_t& i);

}  // namespace strokefont
