// font_compose.cpp - the characters beyond printable ASCII that the lessons'
// languages need (accented letters, the inverted marks, guillemets and
// quotes, the ligatures and the sharp s), composed from a face's own glyphs
// when the first of them is needed, so every face draws them in its own strokes.
//
// An accented letter is the face's letter with a mark made from the face's
// own strokes: the acute from its '/', the grave from the same mirrored, the
// circumflex from the two meeting, the tilde from its '~', the diaeresis
// from the dot of its 'i', the cedilla from its ','. The mark stands above
// the letter's measured top (below its foot for the cedilla), apart from it
// by almost a third of the capitals' height, so that a clear row stays
// between them even on the coarsest screens; the two dots of a diaeresis are
// half the capitals' height apart for the same reason. A capital is pressed
// down a little where the font has no room above it for the mark, so that
// nothing reaches beyond the font's ink extent and the text box stays what
// it is for ASCII.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/font.h"

namespace strokefont {
namespace {

struct Ink {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    void Add(Point p) {
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minY = any ? std::min(minY, p.y) : p.y;
        maxY = any ? std::max(maxY, p.y) : p.y;
        any = true;
    }
    double MidX() const { return (minX + maxX) / 2.0; }
    double MidY() const { return (minY + maxY) / 2.0; }
};

// Which strokes of a glyph a copy takes: all, or only those entirely above
// (or not entirely above) a row.
struct Pick {
    enum Kind { All, Above, NotAbove } kind = All;
    int row = 0;
    bool Takes(std::span<const Point> stroke) const {
        if (kind == All) return true;
        const bool above = std::all_of(stroke.begin(), stroke.end(), [&](Point p) { return p.y < row; });
        return kind == Above ? above : !above;
    }
};

Ink InkOf(const Font& font, const Glyph& glyph, Pick pick = {}) {
    Ink ink;
    for (const auto stroke : StrokesOf(font, glyph))
        if (pick.Takes(stroke))
            for (const Point& p : stroke) ink.Add(p);
    return ink;
}

// p' = (sx p.x + dx, sy p.y + dy), rounded to font units.
struct Map {
    double sx = 1, dx = 0, sy = 1, dy = 0;
};

// The map that puts `ink` into the box [x0, x1] x [y0, y1]; mirrored
// horizontally or vertically on request.
Map Fit(const Ink& ink, double x0, double x1, double y0, double y1, bool mirrorX = false, bool mirrorY = false) {
    Map m;
    const int w = ink.maxX - ink.minX, h = ink.maxY - ink.minY;
    m.sx = w > 0 ? (x1 - x0) / w : 1;
    m.sy = h > 0 ? (y1 - y0) / h : 1;
    if (mirrorX) m.sx = -m.sx;
    if (mirrorY) m.sy = -m.sy;
    m.dx = (x0 + x1) / 2 - m.sx * ink.MidX();
    m.dy = (y0 + y1) / 2 - m.sy * ink.MidY();
    return m;
}

int RoundUnit(double v) { return static_cast<int>(std::lround(v)); }

// Builds one glyph at the end of the font's tables.
struct Builder {
    Font& font;
    Glyph glyph;

    explicit Builder(Font& f) : font(f) {
        glyph.firstStroke = static_cast<std::uint32_t>(font.strokes.size());
    }
    void Copy(const Glyph& source, Map m, Pick pick = {}) {
        for (std::uint32_t k = 0; k < source.strokeCount; ++k) {
            // Copied out first: appending may move the point table.
            const auto span = StrokesOf(font, source)[k];
            if (!pick.Takes(span)) continue;
            const std::vector<Point> points(span.begin(), span.end());
            font.strokes.push_back({static_cast<std::uint32_t>(font.points.size()),
                                    static_cast<std::uint32_t>(points.size())});
            for (const Point& p : points)
                font.points.push_back({RoundUnit(m.sx * p.x + m.dx), RoundUnit(m.sy * p.y + m.dy)});
            ++glyph.strokeCount;
        }
    }
};

enum class Mark { Acute, Grave, Circumflex, Tilde, Diaeresis, Cedilla };

struct Accented {
    char32_t code;
    char base;
    Mark mark;
};

constexpr Accented kAccented[] = {
    {U'\u00C0', 'A', Mark::Grave},  {U'\u00C1', 'A', Mark::Acute},     {U'\u00C2', 'A', Mark::Circumflex},
    {U'\u00C4', 'A', Mark::Diaeresis}, {U'\u00C7', 'C', Mark::Cedilla}, {U'\u00C8', 'E', Mark::Grave},
    {U'\u00C9', 'E', Mark::Acute},  {U'\u00CA', 'E', Mark::Circumflex}, {U'\u00CB', 'E', Mark::Diaeresis},
    {U'\u00CD', 'I', Mark::Acute},  {U'\u00CE', 'I', Mark::Circumflex}, {U'\u00CF', 'I', Mark::Diaeresis},
    {U'\u00D1', 'N', Mark::Tilde},  {U'\u00D3', 'O', Mark::Acute},     {U'\u00D4', 'O', Mark::Circumflex},
    {U'\u00D6', 'O', Mark::Diaeresis}, {U'\u00D9', 'U', Mark::Grave},   {U'\u00DA', 'U', Mark::Acute},
    {U'\u00DB', 'U', Mark::Circumflex}, {U'\u00DC', 'U', Mark::Diaeresis},
    {U'\u00E0', 'a', Mark::Grave},  {U'\u00E1', 'a', Mark::Acute},     {U'\u00E2', 'a', Mark::Circumflex},
    {U'\u00E4', 'a', Mark::Diaeresis}, {U'\u00E7', 'c', Mark::Cedilla}, {U'\u00E8', 'e', Mark::Grave},
    {U'\u00E9', 'e', Mark::Acute},  {U'\u00EA', 'e', Mark::Circumflex}, {U'\u00EB', 'e', Mark::Diaeresis},
    {U'\u00ED', 'i', Mark::Acute},  {U'\u00EE', 'i', Mark::Circumflex}, {U'\u00EF', 'i', Mark::Diaeresis},
    {U'\u00F1', 'n', Mark::Tilde},  {U'\u00F3', 'o', Mark::Acute},     {U'\u00F4', 'o', Mark::Circumflex},
    {U'\u00F6', 'o', Mark::Diaeresis}, {U'\u00F9', 'u', Mark::Grave},   {U'\u00FA', 'u', Mark::Acute},
    {U'\u00FB', 'u', Mark::Circumflex}, {U'\u00FC', 'u', Mark::Diaeresis}, {U'\u00FF', 'y', Mark::Diaeresis},
};

// The measures every composition is placed by, in font units.
struct Measures {
    int capTop, baseline, capHeight, xTop;
};

// The glyph of a printable ASCII character in one set.
const Glyph& Of(const Glyph* set, char c) { return set[static_cast<unsigned char>(c) - 32]; }

// Mark strokes for a letter whose ink is `letter`, with the mark's foot at
// row `foot` (its head at `head`); for the cedilla, head and foot lie below.
void AddMark(Builder& b, const Glyph* set, const Measures& m, Mark mark, const Ink& letter, double head,
             double foot) {
    const Font& font = b.font;
    const double cx = letter.MidX();
    const double h = foot - head;
    switch (mark) {
        case Mark::Acute:
        case Mark::Grave: {
            const Ink slash = InkOf(font, Of(set, '/'));
            if (!slash.any) return;
            const double w = std::max(3.0, h * 1.1);
            b.Copy(Of(set, '/'), Fit(slash, cx - w / 2, cx + w / 2, head, foot, mark == Mark::Grave));
            return;
        }
        case Mark::Circumflex: {
            // An acute and a grave meeting at the top.
            const Ink slash = InkOf(font, Of(set, '/'));
            if (!slash.any) return;
            const double w = std::max(2.0, h * 0.75);
            b.Copy(Of(set, '/'), Fit(slash, cx - w, cx, head, foot));
            b.Copy(Of(set, '/'), Fit(slash, cx, cx + w, head, foot, true));
            return;
        }
        case Mark::Tilde: {
            const Ink tilde = InkOf(font, Of(set, '~'));
            if (!tilde.any) return;
            const double w = std::max(3.0, h * 1.5);
            b.Copy(Of(set, '~'), Fit(tilde, cx - w / 2, cx + w / 2, head + h * 0.2, foot));
            return;
        }
        case Mark::Diaeresis: {
            // The dot of the face's 'i': its strokes above the x-height, or
            // the face's '.' when its 'i' has none.
            Pick dotPick{Pick::Above, m.xTop};
            const Glyph* source = &Of(set, 'i');
            Ink dot = InkOf(font, *source, dotPick);
            if (!dot.any) {
                source = &Of(set, '.');
                dotPick = {};
                dot = InkOf(font, *source);
            }
            if (!dot.any) return;
            // Apart by half the capitals' height (more over a narrow letter,
            // an "i"), so that two dots stay two at the smallest sizes.
            const bool narrow = letter.maxX - letter.minX < m.capHeight * 0.3;
            const double apart = std::max<double>(dot.maxX - dot.minX + 3, m.capHeight * (narrow ? 0.65 : 0.5));
            for (const double side : {-1.0, 1.0}) {
                Map place;
                place.dx = cx + side * apart / 2 - dot.MidX();
                place.dy = foot - dot.maxY;
                b.Copy(*source, place, dotPick);
            }
            return;
        }
        case Mark::Cedilla: {
            const Ink comma = InkOf(font, Of(set, ','));
            if (!comma.any) return;
            const double w = std::max(2.0, (head - foot) * 0.5);
            b.Copy(Of(set, ','), Fit(comma, cx - w / 2, cx + w / 2, foot, head));
            return;
        }
    }
}

// A narrow letter's mark may be wider than the letter: its bearings are
// widened to the ink, keeping a unit of space on each side.
Glyph WidenedToInk(const Font& font, Glyph g) {
    const Ink ink = InkOf(font, g);
    if (ink.any && ink.minX <= g.left) g.left = ink.minX - 1;
    if (ink.any && ink.maxX >= g.right) g.right = ink.maxX + 1;
    return g;
}

// An accented letter: the base letter, pressed towards its foot when needed
// (capitals), and its mark.
bool ComposeAccented(Font& font, const Glyph* set, const Measures& m, const Accented& a, Glyph& out) {
    const Glyph& base = Of(set, a.base);
    const Ink letter = InkOf(font, base, a.base == 'i' ? Pick{Pick::NotAbove, m.xTop} : Pick{});
    if (!letter.any) return false;
    Builder b(font);
    b.glyph.left = base.left;
    b.glyph.right = base.right;
    if (a.mark == Mark::Cedilla) {
        b.Copy(base, {});
        const double head = std::min<double>(font.bottom, letter.maxY + std::max(3.0, m.capHeight * 0.3));
        AddMark(b, set, m, a.mark, letter, head, letter.maxY + 1);
        out = WidenedToInk(font, b.glyph);
        return true;
    }
    const double gap = std::max(1.0, m.capHeight * 0.3);
    double markHeight = std::max(2.0, m.capHeight * 0.22);
    double top = letter.minY;
    Map squeeze;
    if (top - gap - markHeight < font.top) {
        // No room above (a capital): the letter is pressed towards its foot
        // (by at most a sixth) to make room for its mark.
        markHeight = std::max(2.0, m.capHeight * 0.2);
        const double wantedTop = font.top + markHeight + gap;
        const double height = std::max(1, letter.maxY - letter.minY);
        const double k = std::clamp((letter.maxY - wantedTop) / height, 5.0 / 6, 1.0);
        squeeze.sy = k;
        squeeze.dy = letter.maxY * (1 - k);
        top = letter.maxY - k * height;
        markHeight = std::max(1.0, std::min(markHeight, top - gap - font.top));
    }
    b.Copy(base, squeeze, a.base == 'i' ? Pick{Pick::NotAbove, m.xTop} : Pick{});
    AddMark(b, set, m, a.mark, letter, top - gap - markHeight, top - gap);
    out = WidenedToInk(font, b.glyph);
    return true;
}

// '?' and '!' turned upside down, hanging below the line as far as the font
// lets them. The '!' keeps its top where it was and is drawn longer by the
// drop, so that a turned one is as tall as an upright one and reaches below
// the line: its dot then stands at the capitals' height, and "¡¡¡" never
// reads as "iii".
bool ComposeInverted(Font& font, const Glyph* set, const Measures& m, char base, Glyph& out) {
    const Glyph& g = Of(set, base);
    const Ink ink = InkOf(font, g);
    if (!ink.any) return false;
    Builder b(font);
    b.glyph.left = g.left;
    b.glyph.right = g.right;
    const double drop = std::max(0.0, std::min<double>(font.bottom - ink.maxY, m.capHeight * 0.3));
    const Map turn = base == '!' ? Fit(ink, ink.minX, ink.maxX, ink.minY, ink.maxY + drop, true, true)
                                 : Map{-1, ink.minX + ink.maxX + 0.0, -1, ink.minY + ink.maxY + drop};
    b.Copy(g, turn);
    out = b.glyph;
    return true;
}

// Two small copies of a glyph side by side (guillemets from '<' and '>',
// quotes from ',' and '''), fitted to [y0, y1], with its side bearings.
bool ComposePair(Font& font, const Glyph* set, char base, double height, double y0, bool turn, Glyph& out) {
    const Glyph& g = Of(set, base);
    const Ink ink = InkOf(font, g);
    if (!ink.any) return false;
    const double scale = ink.maxY > ink.minY ? height / (ink.maxY - ink.minY) : 1;
    const double w = std::max(1.0, (ink.maxX - ink.minX) * scale);
    // The bearings, and the space between the two (more than their width,
    // so they stay two on the coarsest screens).
    const double side = std::max(1.0, height * 0.2);
    const double apart = std::max({2.0, height * 0.9, w * 1.2});
    Builder b(font);
    b.glyph.left = 0;
    for (int copy = 0; copy < 2; ++copy) {
        const double x0 = side + copy * (w + apart);
        b.Copy(g, Fit(ink, x0, x0 + w, y0, y0 + height, turn, turn));
    }
    b.glyph.right = RoundUnit(2 * w + apart + 2 * side);
    out = b.glyph;
    return true;
}

// One copy of a glyph, turned half round in place (the opening quotes).
bool ComposeTurned(Font& font, const Glyph* set, char base, Glyph& out) {
    const Glyph& g = Of(set, base);
    const Ink ink = InkOf(font, g);
    if (!ink.any) return false;
    Builder b(font);
    b.glyph.left = g.left;
    b.glyph.right = g.right;
    b.Copy(g, {-1, ink.minX + ink.maxX + 0.0, -1, ink.minY + ink.maxY + 0.0});
    out = b.glyph;
    return true;
}

// Two letters run together, the second overlapping the first's right edge
// (oe, OE).
bool ComposeLigature(Font& font, const Glyph* set, char first, char second, Glyph& out) {
    const Glyph &a = Of(set, first), &c = Of(set, second);
    const Ink ia = InkOf(font, a), ic = InkOf(font, c);
    if (!ia.any || !ic.any) return false;
    Builder b(font);
    b.Copy(a, {});
    const double shift = ia.maxX - ic.minX - (ic.maxX - ic.minX) * 0.15;
    b.Copy(c, {1, shift, 1, 0});
    b.glyph.left = a.left;
    b.glyph.right = RoundUnit(c.right + shift);
    out = b.glyph;
    return true;
}

// The sharp s: the stem of the face's 'l' with a narrow '3' of the same
// height joined to its right, as the letter was made from a long s and a
// tailed z.
bool ComposeSharpS(Font& font, const Glyph* set, const Measures& m, Glyph& out) {
    const Glyph &l = Of(set, 'l'), &three = Of(set, '3');
    const Ink il = InkOf(font, l), i3 = InkOf(font, three);
    if (!il.any || !i3.any) return false;
    Builder b(font);
    b.Copy(l, {});
    const double x0 = il.maxX - std::max(0.0, m.capHeight * 0.05);
    const double x1 = x0 + std::max(2.0, m.capHeight * 0.42);
    b.Copy(three, Fit(i3, x0, x1, il.minY, m.baseline));
    b.glyph.left = l.left;
    b.glyph.right = RoundUnit(x1 + (l.right - il.maxX));
    out = b.glyph;
    return true;
}

// Composes every extra character of one set; `slot` picks the glyph of an
// entry that this set fills.
void ComposeSet(Font& font, const Glyph* set, Glyph ExtraGlyph::*slot) {
    Measures m{};
    const Ink h = InkOf(font, Of(set, 'H'));
    const Ink x = InkOf(font, Of(set, 'x'));
    m.capTop = h.any ? h.minY : font.capTop;
    m.baseline = h.any ? h.maxY : font.baseline;
    m.capHeight = std::max(1, m.baseline - m.capTop);
    m.xTop = x.any ? x.minY : m.capTop + m.capHeight / 3;

    auto put = [&](char32_t code, bool made, const Glyph& g) {
        if (!made) return;
        auto it = std::lower_bound(font.extra.begin(), font.extra.end(), code,
                                   [](const ExtraGlyph& e, char32_t c) { return e.code < c; });
        if (it == font.extra.end() || it->code != code) it = font.extra.insert(it, ExtraGlyph{code, {}, {}});
        (*it).*slot = g;
    };
    Glyph g;
    for (const Accented& a : kAccented) put(a.code, ComposeAccented(font, set, m, a, g), g);
    put(U'\u00BF', ComposeInverted(font, set, m, '?', g), g);
    put(U'\u00A1', ComposeInverted(font, set, m, '!', g), g);
    const double xHeight = m.baseline - m.xTop;
    const double chevron = std::max(2.0, xHeight * 0.6);
    const double chevronTop = m.xTop + (xHeight - chevron) / 2;
    put(U'\u00AB', ComposePair(font, set, '<', chevron, chevronTop, false, g), g);
    put(U'\u00BB', ComposePair(font, set, '>', chevron, chevronTop, false, g), g);
    const Ink comma = InkOf(font, Of(set, ','));
    const Ink quote = InkOf(font, Of(set, '\''));
    if (comma.any) {
        const double ch = comma.maxY - comma.minY;
        put(U'\u201E', ComposePair(font, set, ',', ch, comma.minY, false, g), g);
    }
    if (quote.any) {
        const double qh = quote.maxY - quote.minY;
        put(U'\u201C', ComposePair(font, set, '\'', qh, quote.minY, true, g), g);
        put(U'\u201D', ComposePair(font, set, '\'', qh, quote.minY, false, g), g);
        put(U'\u2018', ComposeTurned(font, set, '\'', g), g);
    }
    // The typographic apostrophe is the face's own.
    put(U'\u2019', true, Of(set, '\''));
    put(U'\u0153', ComposeLigature(font, set, 'o', 'e', g), g);
    put(U'\u0152', ComposeLigature(font, set, 'O', 'E', g), g);
    put(U'\u00DF', ComposeSharpS(font, set, m, g), g);
    // No-break spaces: the face's space, and a narrow one half as wide.
    put(U'\u00A0', true, Of(set, ' '));
    Glyph narrow = Of(set, ' ');
    narrow.strokeCount = 0;
    narrow.right = narrow.left + (Of(set, ' ').right - Of(set, ' ').left) / 2;
    put(U'\u202F', true, narrow);
}

}  // namespace

void ComposeExtraGlyphs(Font& font) {
    font.extra.clear();
    ComposeSet(font, font.glyphs, &ExtraGlyph::glyph);
    if (font.hasThin) ComposeSet(font, font.thin, &ExtraGlyph::thin);
}

const Glyph* ExtraGlyphOf(const Font& font, char32_t code, bool thin) {
    auto it = std::lower_bound(font.extra.begin(), font.extra.end(), code,
                               [](const ExtraGlyph& e, char32_t c) { return e.code < c; });
    if (it == font.extra.end() || it->code != code) return nullptr;
    return thin && font.hasThin ? &it->thin : &it->glyph;
}

char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) more = 1, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) more = 2, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) more = 3, code = lead & 0x07;
    else return kNoCharacter;
    for (int k = 0; k < more; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kNoCharacter;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return kNoCharacter;
    return code;
}

}  // namespace strokefont
