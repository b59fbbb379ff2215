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
        const auto stroke = [&](std::uint32_t k) { return pick.Takes(StrokesOf(font, source)[k]); };
        CopyEach(source, stroke, [&](Point p) {
            return Point{RoundUnit(m.sx * p.x + m.dx), RoundUnit(m.sy * p.y + m.dy)};
        });
    }
    // A stroke of its own from a to b.
    void Line(Point a, Point b) {
        font.strokes.push_back({static_cast<std::uint32_t>(font.points.size()), 2});
        font.points.push_back(a);
        font.points.push_back(b);
        ++glyph.strokeCount;
    }
    // Copies the strokes k of `source` that take(k) picks, each point p moved
    // to place(p).
    template <typename Take, typename Place>
    void CopyEach(const Glyph& source, Take take, Place place) {
        for (std::uint32_t k = 0; k < source.strokeCount; ++k) {
            if (!take(k)) continue;
            // Copied out first: appending may move the point table.
            const auto span = StrokesOf(font, source)[k];
            const std::vector<Point> points(span.begin(), span.end());
            font.strokes.push_back({static_cast<std::uint32_t>(font.points.size()),
                                    static_cast<std::uint32_t>(points.size())});
            for (const Point& p : points) font.points.push_back(place(p));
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
    {U'\u00C3', 'A', Mark::Tilde},  {U'\u00CC', 'I', Mark::Grave},     {U'\u00D2', 'O', Mark::Grave},
    {U'\u00D5', 'O', Mark::Tilde},  {U'\u00E3', 'a', Mark::Tilde},     {U'\u00EC', 'i', Mark::Grave},
    {U'\u00F2', 'o', Mark::Grave},  {U'\u00F5', 'o', Mark::Tilde},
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

// A composed glyph kept inside the font's ink extent (the text box is made
// from it) with its bearings spanning its ink, whatever the face's
// proportions: its points' rows are held to the extent.
Glyph Contained(Font& font, Glyph g) {
    for (std::uint32_t k = 0; k < g.strokeCount; ++k) {
        const Stroke& stroke = font.strokes[g.firstStroke + k];
        for (std::uint32_t i = 0; i < stroke.count; ++i) {
            Point& p = font.points[stroke.first + i];
            p.y = std::clamp(p.y, font.top, font.bottom);
        }
    }
    return WidenedToInk(font, g);
}

// An accented letter: the base letter, pressed towards its foot when needed
// (capitals), and its mark.
bool ComposeAccented(Font& font, const Glyph* set, const Measures& m, const Accented& a, Glyph& out,
                     const Glyph* baseGlyph = nullptr) {
    const Glyph& base = baseGlyph != nullptr ? *baseGlyph : Of(set, a.base);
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

// How far apart ComposePair sets its two copies: the quotes from ',' and
// the apostrophe (and the guillemets of the coarsest screens, see
// kCoarseForm) by more than their width, so that they stay two where a mark
// is two or three pixels wide; the guillemets from '<' and '>' close
// together, the second chevron's point a little past the ends of the first
// one's arms, so that the pair reads as one mark and never as two signs.
enum class Spacing { Apart, Close };

// Two small copies of a glyph side by side, fitted to [y0, y1], with its side
// bearings.
bool ComposePair(Font& font, const Glyph* set, char base, double height, double y0, bool turn, Spacing spacing,
                 Glyph& out) {
    const Glyph& g = Of(set, base);
    const Ink ink = InkOf(font, g);
    if (!ink.any) return false;
    const double scale = ink.maxY > ink.minY ? height / (ink.maxY - ink.minY) : 1;
    const double w = std::max(1.0, (ink.maxX - ink.minX) * scale);
    const double side = std::max(1.0, height * 0.2);
    // From the first copy's left edge to the second's.
    const double apart = spacing == Spacing::Apart ? std::max({2.0, height * 0.9, w * 1.2}) : std::max(2.0, w * 0.8);
    const double step = w + apart;
    Builder b(font);
    b.glyph.left = 0;
    for (int copy = 0; copy < 2; ++copy) {
        const double x0 = side + copy * step;
        b.Copy(g, Fit(ink, x0, x0 + w, y0, y0 + height, turn, turn));
    }
    b.glyph.right = RoundUnit(step + w + 2 * side);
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

// The double-storey a, drawn on the coarsest screens in place of a
// single-storey one, whose bowl and stem close there into a box that reads
// as an "o" ("again" as "ogoin"): the face's "n" gives its arch, pressed into
// the top fifth of the x-height so that its end is a short hook, and its right
// leg, which becomes the stem; the face's own "a" gives its bowl (its strokes
// but the stem), fitted into the lower half beside the stem. False where the
// face's "a" is not a bowl beside a straight stem (a blackletter face draws
// its own).
bool ComposeDoubleStoreyA(Font& font, const Glyph* set, const Measures& m, Glyph& out) {
    const Glyph &a = Of(set, 'a'), &n = Of(set, 'n');
    const Ink ia = InkOf(font, a);
    if (!ia.any || a.strokeCount != 2 || n.strokeCount < 2) return false;
    // The stem: the straight stroke down the a's right edge; the bowl: the other.
    std::uint32_t stem = 2;
    for (std::uint32_t k = 0; k < 2; ++k) {
        const auto stroke = StrokesOf(font, a)[k];
        if (std::all_of(stroke.begin(), stroke.end(), [&](Point p) { return p.x == ia.maxX; })) stem = k;
    }
    if (stem == 2) return false;
    const std::uint32_t bowl = 1 - stem;
    // The arch: the n's stroke with the most points, from its left end up
    // over the shoulder and down to the baseline.
    std::uint32_t arch = 0;
    for (std::uint32_t k = 1; k < n.strokeCount; ++k)
        if (StrokesOf(font, n)[k].size() > StrokesOf(font, n)[arch].size()) arch = k;
    Ink archInk, bowlInk;
    for (const Point& p : StrokesOf(font, n)[arch]) archInk.Add(p);
    for (const Point& p : StrokesOf(font, a)[bowl]) bowlInk.Add(p);
    const Point end = StrokesOf(font, n)[arch][0];
    if (end.y <= archInk.minY || end.y >= archInk.maxY) return false;

    const double h = m.baseline - m.xTop;
    const double hook = m.xTop;  // the row of the hook's end
    Builder b(font);
    b.glyph.left = a.left;
    b.glyph.right = a.right;
    const Map across = Fit(archInk, ia.minX, ia.maxX, 0, 1);
    b.CopyEach(n, [&](std::uint32_t k) { return k == arch; }, [&](Point p) {
        const double y = p.y <= end.y
                             ? m.xTop + (p.y - archInk.minY) * (hook - m.xTop) / (end.y - archInk.minY)
                             : hook + (p.y - end.y) * (m.baseline - hook) / (archInk.maxY - end.y);
        return Point{RoundUnit(across.sx * p.x + across.dx), RoundUnit(y)};
    });
    const Map lower = Fit(bowlInk, ia.minX, ia.maxX, m.xTop + h * 0.45, m.baseline);
    b.CopyEach(a, [&](std::uint32_t k) { return k == bowl; }, [&](Point p) {
        return Point{RoundUnit(lower.sx * p.x + lower.dx), RoundUnit(lower.sy * p.y + lower.dy)};
    });
    out = Contained(font, b.glyph);
    return true;
}

// The times signs: the middle dot is a solid dot level with the middle of
// the face's '+', like the other signs, filled row by row; it is as wide as
// the face's '.' or, where that is smaller, a quarter of the plus's width (a
// period of the coarsest screens is one pixel, too small to be seen between
// two fractions). The cross is the face's '+' turned an eighth round about
// its middle, its arms reaching to four fifths of the plus's box.
bool ComposeMiddleDot(Font& font, const Glyph* set, Glyph& out) {
    const Glyph &dot = Of(set, '.'), &plus = Of(set, '+');
    const Ink id = InkOf(font, dot), ip = InkOf(font, plus);
    if (!id.any || !ip.any) return false;
    const int r = std::max((id.maxX - id.minX + 1) / 2, (ip.maxX - ip.minX) / 8);
    const int cx = RoundUnit(id.MidX()), cy = RoundUnit(ip.MidY());
    Builder b(font);
    b.glyph.left = dot.left;
    b.glyph.right = dot.right;
    for (int dy = -r; dy < r; ++dy) b.Line({cx - r, cy + dy}, {cx + r, cy + dy});
    out = Contained(font, b.glyph);
    return true;
}

bool ComposeCross(Font& font, const Glyph* set, Glyph& out) {
    const Glyph& plus = Of(set, '+');
    const Ink ip = InkOf(font, plus);
    if (!ip.any) return false;
    const double cx = ip.MidX(), cy = ip.MidY(), k = 0.8;
    Builder b(font);
    b.glyph.left = plus.left;
    b.glyph.right = plus.right;
    b.CopyEach(plus, [](std::uint32_t) { return true; }, [&](Point p) {
        const double dx = p.x - cx, dy = p.y - cy;
        return Point{RoundUnit(cx + k * (dx - dy)), RoundUnit(cy + k * (dx + dy))};
    });
    out = Contained(font, b.glyph);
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
    // The double-storey a and its accented forms, for the coarsest screens.
    Glyph storeyed;
    if (ComposeDoubleStoreyA(font, set, m, storeyed)) {
        put(kCoarseForm + U'a', true, storeyed);
        for (const Accented& a : kAccented)
            if (a.base == 'a') put(kCoarseForm + a.code, ComposeAccented(font, set, m, a, g, &storeyed), g);
    }
    put(U'\u00B7', ComposeMiddleDot(font, set, g), g);
    put(U'\u00D7', ComposeCross(font, set, g), g);
    put(U'\u00BF', ComposeInverted(font, set, m, '?', g), g);
    put(U'\u00A1', ComposeInverted(font, set, m, '!', g), g);
    const double xHeight = m.baseline - m.xTop;
    const double chevron = std::max(2.0, xHeight * 0.6);
    const double chevronTop = m.xTop + (xHeight - chevron) / 2;
    put(U'\u00AB', ComposePair(font, set, '<', chevron, chevronTop, false, Spacing::Close, g), g);
    put(U'\u00BB', ComposePair(font, set, '>', chevron, chevronTop, false, Spacing::Close, g), g);
    put(kCoarseForm + U'\u00AB', ComposePair(font, set, '<', chevron, chevronTop, false, Spacing::Apart, g), g);
    put(kCoarseForm + U'\u00BB', ComposePair(font, set, '>', chevron, chevronTop, false, Spacing::Apart, g), g);
    const Ink comma = InkOf(font, Of(set, ','));
    const Ink quote = InkOf(font, Of(set, '\''));
    if (comma.any) {
        const double ch = comma.maxY - comma.minY;
        put(U'\u201E', ComposePair(font, set, ',', ch, comma.minY, false, Spacing::Apart, g), g);
    }
    if (quote.any) {
        const double qh = quote.maxY - quote.minY;
        put(U'\u201C', ComposePair(font, set, '\'', qh, quote.minY, true, Spacing::Apart, g), g);
        put(U'\u201D', ComposePair(font, set, '\'', qh, quote.minY, false, Spacing::Apart, g), g);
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
