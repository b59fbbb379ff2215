// font.cpp - parsing stroked font images, choosing their scale per screen
// mode, measuring and drawing text with them.
#include "graph/font.h"

#include <algorithm>
#include <cstring>

namespace strokefont {
namespace {

// Font numbers as the graphics library numbers them (see graph.h).
struct FontName { const char* name; int number; };
constexpr FontName kFontNames[] = {
    {"TRIP", 1},  // TriplexFont
    {"LITT", 2},  // SmallFont
    {"SANS", 3},  // SansSerifFont
    {"GOTH", 4},  // GothicFont
};

constexpr char kMagic[] = "lessonkit-font ";
// The line that starts the optional single-stroke form of a font.
constexpr char kThinHeader[] = "single-stroke form";
constexpr int kGlyphCount = 96;  // printable ASCII ' ' .. '\x7f'

// Coordinates are stored as characters offset from 'R'. Any printable
// character except the space (which only starts the pen-up pair " R") is a
// coordinate, so they range from '!' - 'R' to '~' - 'R'.
constexpr int kOrigin = 'R';

bool IsLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }
bool IsCoordinate(unsigned char c) { return c > ' ' && c <= '~'; }

// Messages are put together without printf, which would bring its whole
// formatting code into the browser module.
std::string Describe(int index) {
    const int code = index + 32;
    if (code > ' ' && code < 127) return "glyph " + std::to_string(index) + " ('" + char(code) + "')";
    return "glyph " + std::to_string(index) + " (code " + std::to_string(code) + ")";
}

std::string ByteName(unsigned char c) {
    if (c > ' ' && c <= '~') return std::string("'") + char(c) + "'";
    constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15];
}

// Reads a right-aligned decimal field of `width` characters at `pos` (spaces,
// then at least one digit). Returns -1 when the field is malformed.
long ReadField(const unsigned char* data, std::size_t size, std::size_t pos, int width) {
    if (pos + width > size) return -1;
    long value = -1;
    for (int i = 0; i < width; ++i) {
        unsigned char c = data[pos + i];
        if (c == ' ' && value < 0) continue;
        if (c < '0' || c > '9') return -1;
        value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
    return value;
}

// Parses one glyph record starting at `pos`, which is the start of a line,
// appending its points and strokes to the font's tables. A record is a
// 5-character id, a 3-character pair count and the pairs; the pairs may
// continue over line breaks, but a line break never splits a pair.
bool ParseGlyph(const unsigned char* data, std::size_t size, std::size_t& pos, int index, Font& font,
                Glyph& glyph, std::string& error) {
    // Messages are made only on failure: a sound image is parsed quickly.
    auto fail = [&](const std::string& why) {
        error = Describe(index) + ": " + why;
        return false;
    };
    if (ReadField(data, size, pos, 5) < 0) return fail("the record does not start with a glyph number");
    const long count = ReadField(data, size, pos + 5, 3);
    if (count < 0) return fail("bad pair count");
    if (count == 0) return fail("pair count is 0, but the bearings pair is required");
    pos += 8;

    glyph.firstStroke = static_cast<std::uint32_t>(font.strokes.size());
    glyph.strokeCount = 0;
    bool penDown = false;
    bool crossedLine = false;
    auto hint = [&] { return crossedLine ? std::string(" (the pair count may exceed the pairs on the line)") : ""; };
    for (long pair = 0; pair < count; ++pair) {
        while (pos < size && IsLineBreak(data[pos])) {
            ++pos;
            crossedLine = true;
        }
        if (pos >= size)
            return fail("the image ends after " + std::to_string(pair) + " of its " + std::to_string(count) +
                        " pairs (truncated)");
        if (pos + 1 >= size) return fail("the image ends in the middle of a pair (truncated)");
        const unsigned char a = data[pos], b = data[pos + 1];
        pos += 2;
        if (IsLineBreak(b)) return fail("a line holds an odd number of coordinate characters");
        if (a == ' ') {
            if (pair == 0) return fail("the bearings pair is missing (it starts with a space)");
            if (b != 'R')
                return fail("bad pair of a space and " + ByteName(b) + " at pair " + std::to_string(pair) +
                            " (only \" R\", pen up, starts with a space)" + hint());
            penDown = false;
            continue;
        }
        if (!IsCoordinate(a) || !IsCoordinate(b))
            return fail("coordinate " + ByteName(IsCoordinate(a) ? b : a) + " out of range at pair " +
                        std::to_string(pair) + hint());
        const Point p{a - kOrigin, b - kOrigin};
        if (pair == 0) {
            glyph.left = p.x;
            glyph.right = p.y;
            if (glyph.right < glyph.left)
                return fail("right bearing " + std::to_string(glyph.right) + " lies left of left bearing " +
                            std::to_string(glyph.left));
            continue;
        }
        if (!penDown) {
            font.strokes.push_back({static_cast<std::uint32_t>(font.points.size()), 0});
            ++glyph.strokeCount;
            penDown = true;
        }
        font.points.push_back(p);
        ++font.strokes.back().count;
    }
    // The record must end here: at a line break or at the end of the image.
    if (pos < size && !IsLineBreak(data[pos])) {
        if (pos + 1 == size || IsLineBreak(data[pos + 1]))
            return fail("a line holds an odd number of coordinate characters");
        return fail("the line continues past its " + std::to_string(count) + " pairs (bad pair count)");
    }
    return true;
}

// Parses the 96 glyph records of one set starting at `pos`; `what` names
// the set in a message.
bool ParseGlyphSet(const unsigned char* data, std::size_t size, std::size_t& pos, Font& font, Glyph* set,
                   const char* what, std::string& error) {
    for (int i = 0; i < kGlyphCount; ++i) {
        while (pos < size && IsLineBreak(data[pos])) ++pos;
        if (pos >= size) {
            error = what + std::string("the image holds only ") + std::to_string(i) + " of the " +
                    std::to_string(kGlyphCount) + " glyphs (missing glyphs)";
            return false;
        }
        if (!ParseGlyph(data, size, pos, i, font, set[i], error)) {
            error = what + error;
            return false;
        }
    }
    return true;
}

// Widens broken bearings of a set and grows the ink extent [top, bottom] by
// its ink (`anyInk`: whether the extent holds ink already). Returns whether
// the set has ink.
bool FinishGlyphSet(const Font& font, Glyph* set, int& top, int& bottom, bool anyInk) {
    bool setInk = false;
    for (int i = 0; i < kGlyphCount; ++i) {
        Glyph& g = set[i];
        bool glyphInk = false;
        int minX = 0, maxX = 0;
        for (const auto stroke : StrokesOf(font, g))
            for (const Point& p : stroke) {
                minX = glyphInk ? std::min(minX, p.x) : p.x;
                maxX = glyphInk ? std::max(maxX, p.x) : p.x;
                top = anyInk ? std::min(top, p.y) : p.y;
                bottom = anyInk ? std::max(bottom, p.y) : p.y;
                glyphInk = anyInk = setInk = true;
            }
        // A few glyphs in the published data have bearings that do not span
        // their ink (the triplex 'J' has an advance of 0). Widen such bearings
        // to the ink, keeping the gap of the sound side on the broken side.
        if (glyphInk && (minX < g.left || maxX > g.right)) {
            const int leftGap = minX >= g.left ? minX - g.left : -1;
            const int rightGap = maxX <= g.right ? g.right - maxX : -1;
            const int gap = std::max({leftGap, rightGap, 0});
            if (minX < g.left) g.left = minX - (rightGap >= 0 ? rightGap : gap);
            if (maxX > g.right) g.right = maxX + (leftGap >= 0 ? leftGap : gap);
        }
    }
    return setInk;
}

int Round(double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

// Below this many pixels per unit a glyph is drawn fitted to the pixel grid
// (see Draw): only on the coarsest screens, where a digit is four or five
// pixels wide. There "a" and its accented letters, and the guillemets, have
// forms of their own (see kCoarseForm).
constexpr double kFitBelow = 0.4;

bool HasCoarseForm(char32_t c) {
    return c == U'a' || (c >= U'\u00E0' && c <= U'\u00E5') || c == U'\u00AB' || c == U'\u00BB';
}

// The character's glyph in the form the scale draws, or null for characters
// the font does not hold. The extra characters are composed when the first
// of them is looked up: that changes only the font's mutable tables
// (appended to, so no glyph moves), and every glyph comes out as if it had
// been composed with the parse.
const Glyph* GlyphOf(const Font& font, Scale scale, char32_t c) {
    if (scale.sx < kFitBelow && HasCoarseForm(c)) {
        if (!font.composed) {
            ComposeExtraGlyphs(const_cast<Font&>(font));  // writes only the mutable tables
            font.composed = true;
        }
        if (const Glyph* g = ExtraGlyphOf(font, kCoarseForm + c, scale.thin)) return g;
    }
    if (c >= 32 && c < 32 + kGlyphCount)
        return scale.thin && font.hasThin ? &font.thin[c - 32] : &font.glyphs[c - 32];
    if (c < 0x80 || c == kNoCharacter) return nullptr;
    if (!font.composed) {
        ComposeExtraGlyphs(const_cast<Font&>(font));  // writes only the mutable tables
        font.composed = true;
    }
    return ExtraGlyphOf(font, c, scale.thin);
}

// The horizontal extent of a glyph's ink in units from its left bearing;
// false for a blank.
bool InkUnits(const Font& font, const Glyph& g, int& from, int& to) {
    from = 1 << 30, to = -(1 << 30);
    for (const auto stroke : StrokesOf(font, g))
        for (const Point& point : stroke) {
            from = std::min(from, point.x - g.left);
            to = std::max(to, point.x - g.left);
        }
    return from <= to;
}

// One character as a text places it, in pixels from the text's left edge:
// its pen (where its left bearing falls) and the columns of its ink.
struct Placed {
    const Glyph* glyph;
    int pen;
    bool ink;
    int fromUnits, toUnits;  // its ink, in units from its left bearing
    int from, to;            // and in columns
};

// Places the characters of `text` one after another, handing each to
// `each`, and returns the text's width. A character stands where the
// advances before it put it, rounded to a pixel, unless its ink would then
// share or touch a column with the ink before it: then it moves right until
// one clear column parts the two (where side bearings come to less than a
// pixel, at small scales), and where blanks stand between them, until the
// blanks' own width is clear as well, so that a word set wider keeps its
// space. The move is not carried on past what it needs: the next character
// stands where the advances put it again as far as the ink before it
// allows, so a text keeps close to the width its advances give it. The width
// is at least enough to keep one clear column after the last ink, and the
// width of any blanks after it, before whatever follows the text.
template <typename Each>
int Place(const Font& font, Scale scale, const std::string& text, Each each) {
    long units = 0;
    bool anyInk = false;
    int lastInk = 0;     // the last column inked so far
    long blankUnits = 0;  // the advances of the blanks since
    for (std::size_t i = 0; i < text.size();) {
        const Glyph* g = GlyphOf(font, scale, NextCodePoint(text, i));
        if (g == nullptr) continue;
        Placed p{g, Round(units * scale.sx), false, 0, 0, 0, 0};
        p.ink = InkUnits(font, *g, p.fromUnits, p.toUnits);
        if (p.ink) {
            p.from = p.pen + Round(p.fromUnits * scale.sx);
            p.to = p.pen + Round(p.toUnits * scale.sx);
            const int least = lastInk + 2 + Round(blankUnits * scale.sx);
            if (anyInk && p.from < least) {
                const int move = least - p.from;
                p.pen += move, p.from += move, p.to += move;
            }
            lastInk = anyInk ? std::max(lastInk, p.to) : p.to;
            anyInk = true;
            blankUnits = 0;
        } else if (anyInk) {
            blankUnits += g->right - g->left;
        }
        each(p);
        units += g->right - g->left;
    }
    const int width = Round(units * scale.sx);
    return anyInk ? std::max(width, lastInk + 2 + static_cast<int>(Round(blankUnits * scale.sx))) : width;
}

// ---- scale selection ----

// Size 4 is the normal size; the smaller sizes are these fractions of it, and
// sizes above 4 grow in proportion.
double SizeFactor(int size) {
    static constexpr double kFactors[] = {0.5, 0.65, 0.8, 1.0};
    if (size < 1) size = 1;
    if (size <= 4) return kFactors[size - 1];
    return size / 4.0;
}

// SmallFont is the small face: at the same size number it is drawn this much
// smaller than the other faces, so a footer never outweighs a page's text.
double FaceFactor(const Font& font) { return font.number == 2 ? 0.65 : 1.0; }

// At size 4 on a 640-pixel-wide screen of square pixels, capitals span this
// many pixels from their top to their foot.
constexpr double kNormalCapPixels = 14.4375;

// Horizontal scale relative to a 640-wide screen: in proportion on narrower
// screens. A wider screen shows the same picture width in narrower pixels;
// its scale grows by half the extra width, so that text stays nearly as wide
// on the picture and lines keep more room to spare.
double WidthFactor(int screenW) {
    if (screenW <= 0) return 1;
    const double r = screenW / 640.0;
    return r <= 1 ? r : 1 + (r - 1) / 2;
}

// What follows depends on a text's factor f: its size's factor times its
// face's, 1 for the normal size of a normal face.

// Capitals shorter than 4 + 10 f rows lose the shape of their strokes: where
// the screen has room, text is drawn taller than its pixel shape would make
// it, by at most kMaxStretch, to keep that height.
double LegibleCapRows(double f) { return 4 + 10 * f; }
constexpr double kMaxStretch = 1.34;

// Text may be squeezed vertically by at most this factor to fit the tallest
// pages; where even that is not enough the screen is too short to hold them
// at a legible size, and legibility wins.
constexpr double kMaxSqueeze = 0.8;

constexpr double kThinBelow = 0.5;

// Legibility floors, which win over the pixel shape and the page budget on
// screens too coarse for both: the least capital height in pixels, and the
// least horizontal scale (pixels per unit), below which the strokes of a
// letter merge.
double MinCapPixels(double f) { return 2.5 + 6.5 * f; }
double MinScaleX(double f) { return 0.14 + 0.2 * f; }


int CapUnits(const Font& font) { return std::max(1, font.baseline - font.capTop); }

// Rows of the margin above the capitals: room for the font's ink above them,
// and at least `air`.
int MarginFor(const Font& font, double sy, int air = 0) {
    return std::max({2, air, Round((font.capTop - font.top) * sy)});
}

int CapRows(const Font& font, double sy) { return Round(CapUnits(font) * sy) + 1; }

int HeightFor(const Font& font, double sy, int air = 0) { return MarginFor(font, sy, air) + CapRows(font, sy); }

// The margin above the capitals that reads best: a third of their height
// (then a descender and the next line's capitals, and a denominator and its
// bar, stand apart), where the screen has the rows for it.
int AiryMargin(const Font& font, double sy) { return Round(CapRows(font, sy) / 3.0); }

// The vertical scale of a text of horizontal scale `sx` and factor `f`
// under the vertical pressure `g` (1: as legibility asks; less: squeezed).
double VerticalFor(const Font& font, double sx, double f, double pixelAspect, double g) {
    const double natural = sx * pixelAspect;
    // Capitals take Round(units x sy) + 1 rows.
    const double legible = (LegibleCapRows(f) - 1.5) / CapUnits(font);
    const double wanted = std::clamp(legible, natural, natural * kMaxStretch);
    return std::max(natural * kMaxSqueeze, wanted * g);
}

// Whether the budget's pages of text size `size` fit with the vertical scale
// `sy` (and margin `air`) for that size.
bool PagesFit(const Font& font, int size, double sy, int screenH, const PageBudget* budget, int count,
              int air = 0) {
    for (int i = 0; i < count; ++i)
        if (budget[i].size == size &&
            budget[i].lines * (HeightFor(font, sy, air) + 5) + budget[i].pixels > screenH)
            return false;
    return true;
}

}  // namespace

bool Parse(const unsigned char* data, std::size_t size, Font& out, std::string& error) {
    error.clear();
    if (data == nullptr) {
        error = "no font image";
        return false;
    }
    const std::size_t magicLen = sizeof kMagic - 1;
    if (size < magicLen + 5 || std::memcmp(data, kMagic, magicLen) != 0) {
        error = "not a font image: the header \"lessonkit-font NAME\" is missing";
        return false;
    }
    out.number = 0;
    for (const FontName& f : kFontNames)
        if (std::memcmp(data + magicLen, f.name, 4) == 0) out.number = f.number;
    if (out.number == 0) {
        error = "unknown font name in the header (expected TRIP, LITT, SANS or GOTH)";
        return false;
    }
    if (data[magicLen + 4] != '\n') {
        error = "the header line does not end after the font name";
        return false;
    }

    out.top = out.bottom = 0;
    out.hasThin = false;
    // Every point takes a pair of bytes, and so at most does every stroke:
    // the tables never grow while they are filled.
    out.points.clear();
    out.strokes.clear();
    out.extra.clear();
    out.composed = false;
    out.points.reserve(size / 2);
    out.strokes.reserve(size / 2);
    std::size_t pos = magicLen + 5;
    if (!ParseGlyphSet(data, size, pos, out, out.glyphs, "", error)) return false;
    while (pos < size && IsLineBreak(data[pos])) ++pos;
    // An optional second set: the single-stroke form of the same design.
    const std::size_t thinLen = sizeof kThinHeader - 1;
    if (pos + thinLen < size && std::memcmp(data + pos, kThinHeader, thinLen) == 0 &&
        IsLineBreak(data[pos + thinLen])) {
        pos += thinLen;
        if (!ParseGlyphSet(data, size, pos, out, out.thin, "single-stroke form: ", error)) return false;
        out.hasThin = true;
    }
    while (pos < size && (IsLineBreak(data[pos]) || data[pos] == ' ')) ++pos;
    if (pos < size) {
        error = "unexpected data after the " + std::to_string(kGlyphCount) + " glyphs";
        return false;
    }

    bool anyInk = FinishGlyphSet(out, out.glyphs, out.top, out.bottom, false);
    if (out.hasThin) anyInk = FinishGlyphSet(out, out.thin, out.top, out.bottom, anyInk) || anyInk;
    if (!anyInk) {
        error = "the font has no ink in any glyph";
        return false;
    }
    // The capitals' top and foot: the ink of 'H', or the whole extent.
    out.capTop = out.top;
    out.baseline = out.bottom;
    bool capInk = false;
    for (const auto stroke : StrokesOf(out, out.glyphs['H' - 32]))
        for (const Point& p : stroke) {
            out.capTop = capInk ? std::min(out.capTop, p.y) : p.y;
            out.baseline = capInk ? std::max(out.baseline, p.y) : p.y;
            capInk = true;
        }
    if (out.baseline <= out.capTop) out.capTop = out.top, out.baseline = out.bottom;
    return true;
}

void FromTables(const FontTables& tables, Font& out) {
    out.number = tables.number;
    std::copy(std::begin(tables.glyphs), std::end(tables.glyphs), std::begin(out.glyphs));
    out.top = tables.top;
    out.bottom = tables.bottom;
    out.capTop = tables.capTop;
    out.baseline = tables.baseline;
    out.hasThin = tables.hasThin;
    std::copy(std::begin(tables.thin), std::end(tables.thin), std::begin(out.thin));
    out.points.resize(tables.pointCount);
    for (std::size_t i = 0; i < tables.pointCount; ++i) out.points[i] = {tables.points[2 * i], tables.points[2 * i + 1]};
    out.strokes.resize(tables.strokeCount);
    for (std::size_t i = 0; i < tables.strokeCount; ++i)
        out.strokes[i] = {tables.strokes[2 * i], tables.strokes[2 * i + 1]};
    out.extra.clear();
    out.composed = false;
}

Scale ScaleFor(const Font& font, int size, int screenW, int screenH, double pixelAspect,
               const PageBudget* budget, int budgetCount) {
    if (pixelAspect <= 0) pixelAspect = 1;
    double f[4], sx[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = SizeFactor(i + 1) * FaceFactor(font);
        sx[i] = kNormalCapPixels / CapUnits(font) * WidthFactor(screenW) * f[i];
    }

    // Vertical scales as legibility asks, relieved where the tallest pages
    // of a size need it (by the smallest step that makes them fit, within
    // the limit); a size is never taller than the next larger one.
    double sy[4];
    for (int i = 0; i < 4; ++i) {
        double g = 1.0;
        sy[i] = VerticalFor(font, sx[i], f[i], pixelAspect, g);
        while (g > 0.5 && !PagesFit(font, i + 1, sy[i], screenH, budget, budgetCount)) {
            g -= 0.01;
            sy[i] = VerticalFor(font, sx[i], f[i], pixelAspect, g);
        }
    }
    for (int i = 2; i >= 0; --i) sy[i] = std::min(sy[i], sy[i + 1]);

    // Legibility: capitals tall enough.
    for (int i = 0; i < 4; ++i) sy[i] = std::max(sy[i], MinCapPixels(f[i]) / CapUnits(font));

    // Air: the margin above the capitals grows towards AiryMargin one row at
    // a time while the size's tallest pages still fit; it only takes rows the
    // pages leave over, never the capitals' height, and a size never gets
    // more than the next larger one.
    int air[4];
    for (int i = 3; i >= 0; --i) {
        const int least = MarginFor(font, sy[i]);
        int most = AiryMargin(font, sy[i]);
        if (i < 3) most = std::min(most, air[i + 1]);
        air[i] = least;
        while (air[i] < most && PagesFit(font, i + 1, sy[i], screenH, budget, budgetCount, air[i] + 1)) ++air[i];
    }

    const int index = std::clamp(size, 1, 4) - 1;
    const double grow = size > 4 ? SizeFactor(size) : 1.0;
    Scale s{sx[index] * grow, sy[index] * grow};
    s.air = size > 4 ? AiryMargin(font, s.sy) : air[index];
    // Legibility: letters wide enough.
    s.sx = std::max(s.sx, MinScaleX(f[index]));
    // Below half a pixel per unit the triplex's parallel strokes, a unit
    // apart, fall into the same pixels and fill the counters of letters and
    // digits ("3" reads as "8"): the single-stroke form is drawn instead.
    s.thin = font.hasThin && std::min(s.sx, s.sy) < kThinBelow;
    // On a screen of 348 lines or more, a margin of 2 rows leaves a fraction's
    // denominator a single clear row under its bar (its box starts on the
    // bar's last row) while the numerator stands 5 above it: the capitals
    // give one of their rows to the margin, so that the box, and every line
    // and row laid out with it, keeps its height.
    const int margin = MarginFor(font, s.sy, s.air);
    if (screenH >= 348 && margin < 3 && size <= 4 && CapRows(font, s.sy) >= 10) {
        const double shorter = (Round(CapUnits(font) * s.sy) - 1) / static_cast<double>(CapUnits(font));
        if (MarginFor(font, shorter, margin + 1) == margin + 1) s.sy = shorter, s.air = margin + 1;
    }
    return s;
}

bool HasCharacter(const Font& font, char32_t code) { return GlyphOf(font, Scale{}, code) != nullptr; }

int TextWidth(const Font& font, Scale scale, const std::string& text) {
    return Place(font, scale, text, [](const Placed&) {});
}

int TextHeight(const Font& font, Scale scale) { return HeightFor(font, scale.sy, scale.air); }

int Descent(const Font& font, Scale scale) {
    return Round((font.bottom - font.capTop) * scale.sy) - Round(CapUnits(font) * scale.sy);
}

void Draw(const Font& font, Scale scale, int x, int y, const std::string& text, LineFn line,
          void* ctx) {
    if (line == nullptr) return;
    const int capRow = y + MarginFor(font, scale.sy, scale.air);  // the capitals' top row
    // Where a glyph is only a few pixels wide, each of its points rounded on
    // its own puts a curve's end a column beside the stem it joins, or a
    // bowl's foot a row above the baseline, and those lone pixels read as
    // strokes of their own (a bar inside the loop of a "6" or "9", a "0"
    // coming to a point). There the glyphs are fitted to the pixel grid: the
    // capitals' top and foot fall on whole rows, and each glyph's leftmost and
    // rightmost ink on whole columns, the points between in proportion.
    const bool fitted = scale.sx < kFitBelow;
    const int baseRow = capRow + Round(CapUnits(font) * scale.sy);             // the capitals' foot
    const int lowestRow = capRow + Round((font.bottom - font.capTop) * scale.sy);  // a descender's foot
    auto row = [&](int u) {
        if (!fitted || u < font.capTop) return capRow + Round((u - font.capTop) * scale.sy);
        if (u <= font.baseline)
            return capRow + Round((u - font.capTop) * (baseRow - capRow) / static_cast<double>(CapUnits(font)));
        return baseRow + Round((u - font.baseline) * (lowestRow - baseRow) / static_cast<double>(font.bottom - font.baseline));
    };
    Place(font, scale, text, [&](const Placed& p) {
        if (!p.ink) return;
        const Glyph& g = *p.glyph;
        // The column of a point `u` units from the left bearing. Its points
        // are placed relative to its pen, so every copy of a letter is drawn
        // alike.
        auto column = [&](double u) {
            if (!fitted) return x + p.pen + Round(u * scale.sx);
            if (p.toUnits == p.fromUnits) return x + p.from;
            return x + p.from + Round((u - p.fromUnits) * (p.to - p.from) / (p.toUnits - p.fromUnits));
        };
        for (const auto stroke : StrokesOf(font, g)) {
            // A dot (a stroke of a pixel or less each way: a colon's, an
            // "i"'s, a diaeresis's) is one pixel, on its top row, so that two
            // dots a few rows apart do not run into one bar.
            int x1 = 1 << 30, x2 = -(1 << 30), y1 = 1 << 30, y2 = -(1 << 30);
            for (const Point& point : stroke) {
                x1 = std::min(x1, point.x), x2 = std::max(x2, point.x);
                y1 = std::min(y1, point.y), y2 = std::max(y2, point.y);
            }
            if (stroke.size() > 1 && (x2 - x1) * scale.sx <= 1.0 && (y2 - y1) * scale.sy <= 1.0) {
                const int qx = column((x1 + x2) / 2.0 - g.left), qy = row(y1);
                line(ctx, qx, qy, qx, qy);
                continue;
            }
            int px = 0, py = 0;
            for (std::size_t k = 0; k < stroke.size(); ++k) {
                const int qx = column(stroke[k].x - g.left), qy = row(stroke[k].y);
                if (k > 0) line(ctx, px, py, qx, qy);
                else if (stroke.size() == 1) line(ctx, qx, qy, qx, qy);
                px = qx;
                py = qy;
            }
        }
    });
}

}  // namespace strokefont
