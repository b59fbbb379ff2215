// Tests of the stroked fonts: parsing the embedded images (and rejecting
// corrupt ones), the text box that measuring promises and drawing keeps, and
// the scales chosen for the screen modes.
#include "graph/font.h"
#include "graph/graph.h"
#include "graph/graph_state.h"
#include "runtime/lesson_list.h"
#include "runtime/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using strokefont::Font;
using strokefont::Scale;

struct Mode { int w, h; double aspect; };
constexpr Mode kModes[] = {
    {640, 200, 0.4167}, {320, 200, 0.8333}, {640, 350, 0.729}, {640, 480, 1.0},
    {720, 348, 0.644},  {640, 400, 0.833},  {720, 350, 0.648},
};

struct FontImage { const char* name; const EmbeddedItem* item; int number; };
const FontImage kImages[] = {
    {"Triplex", &TriplexFontData, TriplexFont},
    {"Small", &SmallFontData, SmallFont},
    {"SansSerif", &SansSerifFontData, SansSerifFont},
    {"Gothic", &GothicFontData, GothicFont},
};

const std::string kLongLine = "candy and I give a friend two-thirds of";

std::string AllPrintable() {
    std::string s;
    for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
    return s;
}

const std::vector<std::string>& Samples() {
    static const std::vector<std::string> samples = {
        AllPrintable(), "0123456789", kLongLine, "Press <Enter> to continue:", "Tessaly (Level 8)",
        "Merrowin, Ph.D.", "0123456789 + - = X", "W", "B", "L", "Mul", "3", "A: ", " leading",
        "trailing ", "J", "(|)", "_", "gjpqy", "~`^", "iiii", "MMMM", "\x7f",
    };
    return samples;
}

// The four fonts, parsed once.
const Font& Parsed(int index) {
    static const std::vector<Font> fonts = [] {
        std::vector<Font> v(std::size(kImages));
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string error;
            if (!strokefont::Parse(kImages[i].item->data, kImages[i].item->size, v[i], error))
                ADD_FAILURE() << kImages[i].name << ": " << error;
        }
        return v;
    }();
    return fonts[index];
}

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

std::vector<Segment> DrawSegments(const Font& font, Scale scale, int x, int y, const std::string& text) {
    std::vector<Segment> out;
    strokefont::Draw(font, scale, x, y, text,
                     [](void* ctx, int x1, int y1, int x2, int y2) {
                         static_cast<std::vector<Segment>*>(ctx)->push_back({x1, y1, x2, y2});
                     },
                     &out);
    return out;
}

struct Extent { int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN; };

Extent InkOf(const std::vector<Segment>& segments) {
    Extent e;
    for (const Segment& s : segments) {
        e.minX = std::min({e.minX, s.x1, s.x2});
        e.maxX = std::max({e.maxX, s.x1, s.x2});
        e.minY = std::min({e.minY, s.y1, s.y2});
        e.maxY = std::max({e.maxY, s.y1, s.y2});
    }
    return e;
}

// Horizontal ink extent of a glyph in font units; false if it has no ink.
bool GlyphInk(const Font& font, const strokefont::Glyph& g, int& minX, int& maxX) {
    bool any = false;
    for (const auto stroke : strokefont::StrokesOf(font, g))
        for (const strokefont::Point& p : stroke) {
            minX = any ? std::min(minX, p.x) : p.x;
            maxX = any ? std::max(maxX, p.x) : p.x;
            any = true;
        }
    return any;
}

// The font's own blank space before the first ink and after the last ink of
// `text`, in font units. False if the text has no ink.
// The glyph of `c` in the form that `scale` draws.
const strokefont::Glyph& GlyphFor(const Font& font, Scale scale, char c) {
    const int i = static_cast<unsigned char>(c) - 32;
    return scale.thin ? font.thin[i] : font.glyphs[i];
}

bool BlankUnits(const Font& font, Scale scale, const std::string& text, int& before, int& after) {
    int units = 0, firstInk = INT_MAX, lastInk = INT_MIN;
    for (char c : text) {
        const strokefont::Glyph& g = GlyphFor(font, scale, c);
        int minX, maxX;
        if (GlyphInk(font, g, minX, maxX)) {
            firstInk = std::min(firstInk, units + minX - g.left);
            lastInk = std::max(lastInk, units + maxX - g.left);
        }
        units += g.right - g.left;
    }
    if (firstInk == INT_MAX) return false;
    before = firstInk;
    after = units - lastInk;
    return true;
}

std::string Where(const FontImage& image, int size, const Mode& mode) {
    return std::string(image.name) + " size " + std::to_string(size) + " on " +
           std::to_string(mode.w) + "x" + std::to_string(mode.h);
}

// ---- parsing ----

TEST(FontParse, EmbeddedFontsParseWithTheirNumbersAndExtent) {
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        SCOPED_TRACE(kImages[i].name);
        const Font& font = Parsed(i);
        EXPECT_EQ(font.number, kImages[i].number);
        // Triplex carries a single-stroke form of its design, the others none.
        EXPECT_EQ(font.hasThin, kImages[i].number == TriplexFont);
        EXPECT_LT(font.top, 0);  // ink above and below the baseline
        EXPECT_GT(font.bottom, 0);
        EXPECT_EQ(font.glyphs[0].strokeCount, 0u) << "the space has no ink";
        for (int c = 33; c < 127; ++c) {
            const strokefont::Glyph& g = font.glyphs[c - 32];
            SCOPED_TRACE(std::string("glyph '") + static_cast<char>(c) + "'");
            int minX, maxX;
            ASSERT_TRUE(GlyphInk(font, g, minX, maxX));
            // Every glyph's ink lies within its bearings and has an advance.
            EXPECT_LE(g.left, minX);
            EXPECT_GE(g.right, maxX);
            EXPECT_GT(g.right - g.left, 0);
            for (const auto stroke : strokefont::StrokesOf(font, g)) {
                EXPECT_FALSE(stroke.empty());
                for (const strokefont::Point& p : stroke) {
                    EXPECT_GE(p.y, font.top);
                    EXPECT_LE(p.y, font.bottom);
                }
            }
        }
    }
}

// The carried images are registered from tables written at build time; they
// must hold exactly what parsing the image gives, or the lessons would draw
// differently from the fonts they carry.
TEST(FontParse, CarriedFontsHaveTablesThatHoldWhatTheirImagesParseTo) {
    auto sameGlyphs = [](const strokefont::Glyph* a, const strokefont::Glyph* b) {
        for (int i = 0; i < 96; ++i)
            if (a[i].left != b[i].left || a[i].right != b[i].right || a[i].firstStroke != b[i].firstStroke ||
                a[i].strokeCount != b[i].strokeCount)
                return false;
        return true;
    };
    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        SCOPED_TRACE(kImages[i].name);
        const strokefont::FontTables* tables = nullptr;
        for (int t = 0; t < kCarriedFontTableCount; ++t)
            if (kCarriedFontTables[t]->image == kImages[i].item->data) tables = kCarriedFontTables[t];
        ASSERT_NE(tables, nullptr) << "no tables for a carried image";
        EXPECT_EQ(tables->imageSize, kImages[i].item->size);
        Font fromTables;
        strokefont::FromTables(*tables, fromTables);
        const Font& parsed = Parsed(i);
        EXPECT_EQ(fromTables.number, parsed.number);
        EXPECT_TRUE(sameGlyphs(fromTables.glyphs, parsed.glyphs));
        EXPECT_EQ(fromTables.hasThin, parsed.hasThin);
        EXPECT_TRUE(sameGlyphs(fromTables.thin, parsed.thin));
        EXPECT_EQ(std::tie(fromTables.top, fromTables.bottom, fromTables.capTop, fromTables.baseline),
                  std::tie(parsed.top, parsed.bottom, parsed.capTop, parsed.baseline));
        ASSERT_EQ(fromTables.points.size(), parsed.points.size());
        for (std::size_t k = 0; k < parsed.points.size(); ++k)
            ASSERT_EQ(std::tie(fromTables.points[k].x, fromTables.points[k].y),
                      std::tie(parsed.points[k].x, parsed.points[k].y)) << "point " << k;
        ASSERT_EQ(fromTables.strokes.size(), parsed.strokes.size());
        for (std::size_t k = 0; k < parsed.strokes.size(); ++k)
            ASSERT_EQ(std::tie(fromTables.strokes[k].first, fromTables.strokes[k].count),
                      std::tie(parsed.strokes[k].first, parsed.strokes[k].count)) << "stroke " << k;
    }
}

std::string TriplexImage() {
    return std::string(reinterpret_cast<const char*>(TriplexFontData.data), TriplexFontData.size);
}

// The image's lines (the header is line 0; glyph ' ' is line 1).
std::vector<std::string> Lines(const std::string& image) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < image.size()) {
        std::size_t end = image.find('\n', start);
        if (end == std::string::npos) end = image.size();
        lines.push_back(image.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) s += line + "\n";
    return s;
}

bool SameGlyphs(const Font& a, const Font& b) {
    if (a.number != b.number || a.top != b.top || a.bottom != b.bottom || a.hasThin != b.hasThin) return false;
    for (int i = 0; i < 2 * 96; ++i) {
        const strokefont::Glyph &ga = i < 96 ? a.glyphs[i] : a.thin[i - 96], &gb = i < 96 ? b.glyphs[i] : b.thin[i - 96];
        if (ga.left != gb.left || ga.right != gb.right || ga.strokeCount != gb.strokeCount) return false;
        const auto sa = strokefont::StrokesOf(a, ga), sb = strokefont::StrokesOf(b, gb);
        for (std::uint32_t s = 0; s < ga.strokeCount; ++s) {
            if (sa[s].size() != sb[s].size()) return false;
            for (std::size_t p = 0; p < sa[s].size(); ++p)
                if (sa[s][p].x != sb[s][p].x || sa[s][p].y != sb[s][p].y) return false;
        }
    }
    return true;
}

bool ParseString(const std::string& image, Font& font, std::string& error) {
    return strokefont::Parse(reinterpret_cast<const unsigned char*>(image.data()), image.size(), font,
                             error);
}

TEST(FontParse, RecordsContinuedOverLinesAndOtherLineEndingsParseAlike) {
    const std::string original = TriplexImage();
    const std::vector<std::string> lines = Lines(original);

    // Wrapped as the published Hershey data is: 72 columns, the first line
    // holding the 8-character record head and 32 pairs, each further line 36.
    std::vector<std::string> wrapped{lines[0]};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string rest = lines[i];
        std::size_t take = 72;
        while (rest.size() > take) {
            wrapped.push_back(rest.substr(0, take));
            rest = rest.substr(take);
        }
        wrapped.push_back(rest);
    }
    ASSERT_GT(wrapped.size(), lines.size()) << "some records should have been wrapped";

    std::string crlf = lines[0] + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) crlf += lines[i] + "\r\n";

    Font reference, font;
    std::string error;
    ASSERT_TRUE(ParseString(original, reference, error)) << error;
    const struct { const char* name; std::string image; } variants[] = {
        {"wrapped at 72 columns", Join(wrapped)},
        {"CR LF line ends", crlf},
        {"no final line break", original.substr(0, original.size() - 1)},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        ASSERT_TRUE(ParseString(v.image, font, error)) << error;
        EXPECT_TRUE(SameGlyphs(font, reference));
    }
}

TEST(FontParse, CorruptImagesFailWithAMessage) {
    using Edit = std::function<void(std::vector<std::string>&)>;
    // Line 2 is the record of '!': " 3214 34MXRFQGQIRQ RRFRTST ...".
    const struct { const char* name; Edit edit; const char* mentions; } cases[] = {
        {"no header", [](auto& l) { l.erase(l.begin()); }, "header"},
        {"misspelt header", [](auto& l) { l[0] = "lessonkit-fonts TRIP"; }, "header"},
        {"unknown font name", [](auto& l) { l[0] = "lessonkit-font BOLD"; }, "name"},
        {"header without line end", [](auto& l) { l[0] += " " + l[1]; l.erase(l.begin() + 1); }, "header"},
        {"glyph number not a number", [](auto& l) { l[2].replace(0, 5, " 32x4"); }, "glyph number"},
        {"pair count not a number", [](auto& l) { l[2].replace(5, 3, " 3x"); }, "count"},
        {"pair count of zero", [](auto& l) { l[1] = " 3199  0"; }, "count"},
        {"pair count too small", [](auto& l) { l[2].replace(5, 3, " 33"); }, "count"},
        {"pair count too large", [](auto& l) { l[2].replace(5, 3, " 35"); }, "count"},
        {"odd pairs on a line", [](auto& l) { l[2].pop_back(); }, "odd"},
        {"odd pairs, count adjusted", [](auto& l) { l[2].pop_back(); l[2].replace(5, 3, " 33"); }, "odd"},
        {"coordinate below range", [](auto& l) { l[2][10] = '\x01'; }, "range"},
        {"coordinate above range", [](auto& l) { l[2][10] = '\x7f'; }, "range"},
        {"coordinate not ASCII", [](auto& l) { l[2][11] = '\xc3'; }, "range"},
        {"broken pen-up", [](auto& l) { l[2][18] = ' '; l[2][19] = 'Q'; }, "pen up"},
        {"bearings given as pen-up", [](auto& l) { l[1] = " 3199  1 R"; }, "bearings"},
        {"bearings reversed", [](auto& l) { std::swap(l[2][8], l[2][9]); }, "bearing"},
        {"last glyph missing", [](auto& l) { l.pop_back(); }, "missing"},
        {"most glyphs missing", [](auto& l) { l.resize(40); }, "missing"},
        {"only the header", [](auto& l) { l.resize(1); }, "missing"},
        {"truncated inside a record", [](auto& l) { l.back().resize(20); }, "truncated"},
        {"extra glyph after the last", [](auto& l) { l.push_back(l[2]); }, "after"},
        {"no ink at all", [](auto& l) { for (std::size_t i = 1; i < l.size(); ++i) l[i] = " 3199  1JZ"; }, "ink"},
    };
    // The Triplex image without its single-stroke form.
    const std::vector<std::string> whole = Lines(TriplexImage());
    ASSERT_EQ(whole.size(), 97u + 1 + 96);
    ASSERT_EQ(whole[97], "single-stroke form");
    const std::vector<std::string> lines(whole.begin(), whole.begin() + 97);
    ASSERT_EQ(lines[2].substr(0, 10), " 3214 34MX");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> edited = lines;
        c.edit(edited);
        std::string image = Join(edited);
        if (std::string(c.name) == "truncated inside a record") image.pop_back();
        Font font;
        std::string error;
        EXPECT_FALSE(ParseString(image, font, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "message: " << error;
    }

    // The single-stroke form must be whole as well.
    const struct { const char* name; Edit edit; const char* mentions; } thinCases[] = {
        {"single-stroke form cut short", [](auto& l) { l.resize(150); }, "single-stroke form: "},
        {"bad pair count in it", [](auto& l) { l[100].replace(5, 3, " 3x"); }, "single-stroke form: "},
        {"its header misspelt", [](auto& l) { l[97] = "single stroke form"; }, "after"},
    };
    for (const auto& c : thinCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> edited = whole;
        c.edit(edited);
        Font font;
        std::string error;
        EXPECT_FALSE(ParseString(Join(edited), font, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "message: " << error;
    }

    // Cut at every length: a truncated image never parses, except where the
    // cut leaves the font whole without its single-stroke form.
    const std::string image = TriplexImage();
    const std::size_t mainPart = Join(lines).size();
    for (std::size_t n = 0; n + 1 < image.size(); n += 7) {
        Font font;
        std::string error;
        const bool parsed = strokefont::Parse(TriplexFontData.data, n, font, error);
        if (n + 1 == mainPart || n == mainPart) {
            EXPECT_TRUE(parsed) << error;
            EXPECT_FALSE(font.hasThin);
            continue;
        }
        EXPECT_FALSE(parsed) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
    for (std::size_t n : {mainPart - 1, mainPart, mainPart + 5, mainPart + 19, mainPart + 40}) {
        Font font;
        std::string error;
        EXPECT_EQ(strokefont::Parse(TriplexFontData.data, n, font, error), n <= mainPart) << "cut at " << n;
    }
    Font font;
    std::string error;
    EXPECT_FALSE(strokefont::Parse(nullptr, 10, font, error));
    EXPECT_FALSE(error.empty());
}

// ---- the text box ----

// Runs `check` with each font at each size on each screen mode, at the scale
// ScaleFor gives it there, under a trace that names the three.
void ForEachScale(const std::function<void(const Font&, const Scale&)>& check) {
    for (std::size_t f = 0; f < std::size(kImages); ++f)
        for (const Mode& mode : kModes)
            for (int size = 1; size <= 4; ++size) {
                SCOPED_TRACE(Where(kImages[f], size, mode));
                const Font& font = Parsed(f);
                check(font, strokefont::ScaleFor(font, size, mode.w, mode.h, mode.aspect));
            }
}

// Whether a character's ink reaches below the capitals' foot.
bool Descends(const Font& font, Scale scale, char c) {
    for (const auto stroke : strokefont::StrokesOf(font, GlyphFor(font, scale, c)))
        for (const strokefont::Point& p : stroke)
            if (p.y > font.baseline) return true;
    return false;
}

TEST(FontBox, InkStaysInsideTheBoxAndOnlyDescendersHangBelowIt) {
    const int x = 7, y = 11;
    ForEachScale([&](const Font& font, const Scale& scale) {
        const int h = strokefont::TextHeight(font, scale);
        const int descent = strokefont::Descent(font, scale);
        ASSERT_GT(h, 1);
        EXPECT_LT(descent, h / 2 + 1);
        for (const std::string& text : Samples()) {
            SCOPED_TRACE("text \"" + text + "\"");
            const int w = strokefont::TextWidth(font, scale, text);
            const std::vector<Segment> segments = DrawSegments(font, scale, x, y, text);
            int before = 0, after = 0;
            if (!BlankUnits(font, scale, text, before, after)) {
                EXPECT_TRUE(segments.empty());
                continue;
            }
            ASSERT_FALSE(segments.empty());
            // Segments are straight, so their ends inside the box keep
            // every pixel of them inside.
            const bool descends =
                std::any_of(text.begin(), text.end(), [&](char c) { return Descends(font, scale, c); });
            const Extent ink = InkOf(segments);
            EXPECT_GE(ink.minX, x);
            EXPECT_LE(ink.maxX, x + w - 1);
            EXPECT_GE(ink.minY, y);
            EXPECT_LE(ink.maxY, y + h - 1 + (descends ? descent : 0));
            // No blank beyond the font's own spacing on either side
            // (one pixel of rounding allowed).
            EXPECT_LE(ink.minX - x, std::lround(before * scale.sx) + 1);
            EXPECT_LE(x + w - 1 - ink.maxX, std::lround(after * scale.sx) + 1);
        }
        // Capitals and digits stand on the box's last row, under a
        // margin of at least 2 rows; descenders reach Descent below.
        int capTop = y;
        for (const char* text : {"H", "0123456789", "EFT"}) {
            const Extent caps = InkOf(DrawSegments(font, scale, x, y, text));
            EXPECT_EQ(caps.maxY, y + h - 1) << text;
            EXPECT_GE(caps.minY, y + 2) << text;
            EXPECT_LE(caps.minY, y + 2 + h / 5) << text;
            capTop = caps.minY;
        }
        const Extent all = InkOf(DrawSegments(font, scale, x, y, AllPrintable()));
        EXPECT_EQ(all.maxY, y + h - 1 + descent);
        // Lines a LineHeight (h + 5) apart: a blank row at least
        // between one line's descenders and the next line's capitals.
        const Extent gj = InkOf(DrawSegments(font, scale, x, y, "gjpqy"));
        EXPECT_LT(gj.maxY + 1, capTop + h + 5) << "descenders touch the next line's capitals";
    });
}

TEST(FontBox, SamplesShareTheBaselineAndTheCapitalLine) {
    ForEachScale([&](const Font& font, const Scale& scale) {
        // Whatever a text holds, its box is the font's: letters stand
        // on the same row and reach up to the same row in it.
        EXPECT_EQ(InkOf(DrawSegments(font, scale, 0, 0, "B")).maxY,
                  InkOf(DrawSegments(font, scale, 0, 0, "L")).maxY);
        EXPECT_EQ(InkOf(DrawSegments(font, scale, 0, 0, "W")).minY,
                  InkOf(DrawSegments(font, scale, 0, 0, "M")).minY);
    });
}

TEST(FontBox, PiecesDrawnSideBySideMatchTheWholeText) {
    ForEachScale([&](const Font& font, const Scale& scale) {
        // A text cut in two and drawn as pieces, each where the one before
        // it ends by its measured width, takes at least the room of the whole
        // text (within a pixel of rounding), and the two pieces' inks keep a
        // clear column between them.
        for (const std::string& text : {kLongLine, AllPrintable(), std::string("ab")}) {
            const int whole = strokefont::TextWidth(font, scale, text);
            for (std::size_t cut = 1; cut < text.size(); ++cut) {
                const std::string first = text.substr(0, cut), second = text.substr(cut);
                const int firstWidth = strokefont::TextWidth(font, scale, first);
                const int sum = firstWidth + strokefont::TextWidth(font, scale, second);
                EXPECT_GE(sum, whole - 1) << "cut " << cut << " of \"" << text << "\"";
                const Extent left = InkOf(DrawSegments(font, scale, 0, 0, first));
                const Extent right = InkOf(DrawSegments(font, scale, firstWidth, 0, second));
                if (left.maxX != INT_MIN && right.minX != INT_MAX) {
                    EXPECT_GE(right.minX - left.maxX, 2) << "cut " << cut << " of \"" << text << "\": the pieces touch";
                }
            }
        }
        // Every copy of a letter is drawn alike wherever it stands (the
        // last letter of a text may be pressed into the box by one
        // pixel, so the copies compared are followed by another).
        const std::size_t strokesOfM = DrawSegments(font, scale, 0, 0, "M").size();
        for (const char c : std::string("aegmsWB38J")) {
            const std::size_t n = DrawSegments(font, scale, 0, 0, std::string(1, c)).size();
            const std::string text = std::string(1, c) + "M" + c + "M";
            const std::vector<Segment> all = DrawSegments(font, scale, 0, 0, text);
            ASSERT_EQ(all.size(), 2 * (n + strokesOfM));
            const std::vector<Segment> first(all.begin(), all.begin() + n);
            std::vector<Segment> second(all.begin() + n + strokesOfM, all.begin() + 2 * n + strokesOfM);
            const int dx = second[0].x1 - first[0].x1;
            EXPECT_GT(dx, 0);
            for (Segment& s : second) s.x1 -= dx, s.x2 -= dx;
            EXPECT_EQ(second, first) << "letter " << c;
        }
        EXPECT_EQ(strokefont::TextWidth(font, scale, ""), 0);
        EXPECT_TRUE(DrawSegments(font, scale, 0, 0, "").empty());
    });
}

// ---- scales per mode ----

TEST(FontScale, LongLineFitsTheWidthWithRoomToSpare) {
    const Font& triplex = Parsed(0);
    auto scale = [&](const Mode& m) { return strokefont::ScaleFor(triplex, 4, m.w, m.h, m.aspect); };
    auto width = [&](const Mode& m) { return strokefont::TextWidth(triplex, scale(m), kLongLine); };
    const int on640 = width({640, 480, 1.0});
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(std::to_string(mode.w) + "x" + std::to_string(mode.h));
        const int w = width(mode);
        EXPECT_LE(w, mode.w * 580 / 640);
        if (scale(mode).thin) {
            // The single-stroke form is narrower, never wider.
            EXPECT_LT(w, on640 * mode.w / 640 * 1.1);
            continue;
        }
        if (mode.w == 640) {
            EXPECT_EQ(w, on640);
        }
        if (mode.w == 720) {
            EXPECT_GE(w, on640);
            EXPECT_LE(w, on640 * 1.15);
        }
        if (mode.w == 320) {
            EXPECT_GE(w, on640 * 0.45);
            EXPECT_LE(w, on640 * 0.6);
        }
    }
}

// The tallest pages of the lessons in English, or in the translations (which
// take more room).
std::vector<strokefont::PageBudget> LessonPages(bool translated = false) {
    std::vector<strokefont::PageBudget> pages;
    for (const TextBudget& page : TextBudgetFor(ListedTallPages(), translated ? "de" : "en"))
        pages.push_back({page.size, page.lines, page.pixels});
    return pages;
}

TEST(FontScale, TallestPagesFitOnScreensOf348LinesOrMore) {
    // The modes, and two screens a little shorter, where the text must be
    // squeezed a little to fit.
    std::vector<Mode> screens;
    for (const Mode& mode : kModes)
        if (mode.h >= 348) screens.push_back(mode);
    screens.push_back({640, 340, 0.729});
    screens.push_back({720, 335, 0.644});
    for (const bool translated : {false, true})
        for (std::size_t f = 0; f < std::size(kImages); ++f)
            for (const Mode& mode : screens) {
                const std::vector<strokefont::PageBudget> pages = LessonPages(translated);
                ASSERT_FALSE(pages.empty());
                SCOPED_TRACE(Where(kImages[f], 4, mode) + (translated ? " (translations)" : ""));
                const Font& font = Parsed(f);
                for (const strokefont::PageBudget& page : pages) {
                    const Scale s = strokefont::ScaleFor(font, page.size, mode.w, mode.h, mode.aspect, pages.data(),
                                                         static_cast<int>(pages.size()));
                    EXPECT_LE(page.lines * (strokefont::TextHeight(font, s) + 5) + page.pixels, mode.h)
                        << "size " << page.size << ", " << page.lines << " lines";
                }
            }
}

// Where the tallest pages leave rows to spare, lines get air: a line's
// descenders and the next line's capitals, a LineHeight (h + 5) apart, stand
// well clear of each other. Where they do not, the capitals keep their rows
// and the margin stays small.
TEST(FontScale, LinesGetAirWhereThePagesLeaveRoom) {
    const std::vector<strokefont::PageBudget> pages = LessonPages();
    const struct {
        Mode mode;
        int size;
        int blankRows;  // at least, between descenders and the next capitals
    } cases[] = {
        {{640, 480, 1.0}, 3, 5},   {{640, 480, 1.0}, 4, 5},   {{640, 400, 0.833}, 3, 5},
        {{640, 400, 0.833}, 4, 5}, {{640, 350, 0.729}, 4, 5}, {{720, 348, 0.644}, 4, 5},
    };
    const Font& triplex = Parsed(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(Where(kImages[0], c.size, c.mode));
        const Scale s = strokefont::ScaleFor(triplex, c.size, c.mode.w, c.mode.h, c.mode.aspect, pages.data(),
                                             static_cast<int>(pages.size()));
        const int h = strokefont::TextHeight(triplex, s);
        const Extent descenders = InkOf(DrawSegments(triplex, s, 0, 0, "gjpqy"));
        const Extent nextCaps = InkOf(DrawSegments(triplex, s, 0, h + 5, "HEFT"));
        EXPECT_GE(nextCaps.minY - descenders.maxY - 1, c.blankRows);
        // The air is the margin's: the capitals keep their height on the
        // budget's screen.
        const Extent caps = InkOf(DrawSegments(triplex, s, 0, 0, "H"));
        EXPECT_LE(caps.minY, (caps.maxY - caps.minY + 1) / 3 + 1) << "a margin of at most a third of the capitals";
    }
}

TEST(FontScale, TextIsShapedForThePixelsAndLegibleAtEverySize) {
    const std::vector<strokefont::PageBudget> pages = LessonPages();
    const int count = static_cast<int>(pages.size());
    for (std::size_t f = 0; f < std::size(kImages); ++f)
        for (const Mode& mode : kModes) {
            const Font& font = Parsed(f);
            int lastHeight = 0, lastWidth = 0;
            for (int size = 1; size <= 4; ++size) {
                SCOPED_TRACE(Where(kImages[f], size, mode));
                const Scale s = strokefont::ScaleFor(font, size, mode.w, mode.h, mode.aspect, pages.data(), count);
                // Larger sizes are never smaller: never shorter, and never
                // narrower but by the few pixels that keeping each letter a
                // clear column from the next can add to a smaller size where
                // both stand at the legibility floor (a twentieth at most).
                const int h = strokefont::TextHeight(font, s), w = strokefont::TextWidth(font, s, kLongLine);
                EXPECT_GE(h, lastHeight);
                EXPECT_GE(20 * w, 19 * lastWidth);
                lastHeight = h, lastWidth = w;
                // Where the screen has room, letters keep their shape on a 4:3
                // picture, drawn taller by at most a third where they would
                // be too short to read, and squeezed by at most a fifth.
                if (mode.h >= 348 && size >= 2) {
                    EXPECT_LE(s.sy, s.sx * mode.aspect * 1.34 + 1e-9);
                    EXPECT_GE(s.sy, s.sx * mode.aspect * 0.8);
                }
                // Capitals of the sizes the lessons draw are at least 6 pixels.
                if (size >= 2) {
                    const Extent cap = InkOf(DrawSegments(font, s, 0, 0, "H"));
                    EXPECT_GE(cap.maxY - cap.minY + 1, 6);
                }
            }
            const int h2 =
                strokefont::TextHeight(font, strokefont::ScaleFor(font, 2, mode.w, mode.h, mode.aspect, pages.data(), count));
            EXPECT_LT(h2, lastHeight) << "size 2 is smaller than size 4";
        }

    const Font& triplex = Parsed(0);
    auto height4 = [&](const Mode& m) {
        return strokefont::TextHeight(triplex, strokefont::ScaleFor(triplex, 4, m.w, m.h, m.aspect, pages.data(), count));
    };
    // On a 640x480 screen of square pixels: capitals of 15 rows and a margin
    // of at most a third of them.
    const int vga = height4({640, 480, 1.0});
    EXPECT_GE(vga, 17);
    EXPECT_LE(vga, 20);
    for (const Mode& mode : kModes) {
        if (mode.h >= 348 && mode.h <= 400) {
            EXPECT_LE(height4(mode), 19) << mode.w << "x" << mode.h;
        }
    }
}

// SmallFont is the small face: at size 4 it is clearly smaller than Triplex,
// so a footer never outweighs the page's text.
TEST(FontScale, SmallFontIsSmallerThanTriplexAtTheSameSize) {
    const Font& triplex = Parsed(0);
    const Font& small = Parsed(1);
    const std::string footer = "Press <Enter> to continue:";
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(std::to_string(mode.w) + "x" + std::to_string(mode.h));
        const Scale t = strokefont::ScaleFor(triplex, 4, mode.w, mode.h, mode.aspect);
        const Scale s = strokefont::ScaleFor(small, 4, mode.w, mode.h, mode.aspect);
        EXPECT_LE(strokefont::TextHeight(small, s), strokefont::TextHeight(triplex, t) - 2);
        // At most 0.8 as wide; 0.85 on the 320-pixel screen, where every
        // letter of both keeps a clear column from the next and the narrower
        // face gains more by it.
        EXPECT_LE(strokefont::TextWidth(small, s, footer),
                  (mode.w < 640 ? 0.85 : 0.8) * strokefont::TextWidth(triplex, t, footer));
    }
}

// ---- characters beyond printable ASCII ----

// The characters of the lessons' languages beyond ASCII, one text each.
const std::vector<std::string>& ExtraCharacters() {
    static const std::vector<std::string> chars = {
        "á", "é", "í", "ó", "ú", "ñ", "ü", "¿", "¡", "à", "â", "ç", "è", "ê", "ë", "î", "ï", "ô", "ù",
        "û", "œ", "ä", "ö", "ß", "«", "»", "Á", "É", "Í", "Ó", "Ú", "Ñ", "Ü", "À", "Â", "Ç", "È", "Ê",
        "Ë", "Î", "Ï", "Ô", "Ù", "Û", "Œ", "Ä", "Ö", "ÿ", "„", "“", "”", "‘", "’", "ã", "ì", "ò", "õ",
        "Ã", "Ì", "Ò", "Õ", "·", "×",
    };
    return chars;
}

// Every extra character draws ink of its own in every face, form, size and
// screen mode, inside its box like an ASCII character; no two draw alike,
// and an accented letter's mark stands clear above (the cedilla below) the
// letter it is built on.
TEST(FontExtra, EveryExtraCharacterHasInkOfItsOwnInsideTheBox) {
    const int x = 7, y = 11;
    for (std::size_t f = 0; f < std::size(kImages); ++f) {
        const Font& font = Parsed(f);
        for (const Mode& mode : kModes)
            for (int size = 1; size <= 4; ++size) {
                SCOPED_TRACE(Where(kImages[f], size, mode));
                const Scale scale = strokefont::ScaleFor(font, size, mode.w, mode.h, mode.aspect);
                const int h = strokefont::TextHeight(font, scale);
                const int descent = strokefont::Descent(font, scale);
                for (const std::string& c : ExtraCharacters()) {
                    SCOPED_TRACE("character " + c);
                    std::size_t at = 0;
                    ASSERT_TRUE(strokefont::HasCharacter(font, strokefont::NextCodePoint(c, at)));
                    const int w = strokefont::TextWidth(font, scale, c);
                    const Extent ink = InkOf(DrawSegments(font, scale, x, y, c));
                    ASSERT_GT(w, 0);
                    ASSERT_NE(ink.minX, INT_MAX) << "no ink";
                    EXPECT_GE(ink.minX, x);
                    EXPECT_LE(ink.maxX, x + w - 1);
                    EXPECT_GE(ink.minY, y);
                    EXPECT_LE(ink.maxY, y + h - 1 + descent);
                }
            }
        // At the normal size on a 640x480 screen every character is its own
        // picture, and a mark is apart from its letter.
        const Scale scale = strokefont::ScaleFor(font, 4, 640, 480, 1.0);
        for (std::size_t a = 0; a < ExtraCharacters().size(); ++a)
            for (std::size_t b = a + 1; b < ExtraCharacters().size(); ++b)
                EXPECT_NE(DrawSegments(font, scale, 0, 0, ExtraCharacters()[a]),
                          DrawSegments(font, scale, 0, 0, ExtraCharacters()[b]))
                    << kImages[f].name << ": " << ExtraCharacters()[a] << " and " << ExtraCharacters()[b];
        // A lower-case letter's mark stands above the letter's top, a
        // capital's above its top pressed down; the cedilla hangs below.
        struct Letter { const char* accented; const char* base; int rowsAbove; };
        for (const Letter& l : {Letter{"é", "e", 2}, Letter{"á", "a", 2}, Letter{"ñ", "n", 2}, Letter{"ü", "u", 2},
                                Letter{"Ö", "O", 1}, Letter{"É", "E", 1}, Letter{"ç", "c", -2}}) {
            const Extent base = InkOf(DrawSegments(font, scale, 0, 0, l.base));
            const Extent accented = InkOf(DrawSegments(font, scale, 0, 0, l.accented));
            EXPECT_EQ(strokefont::TextWidth(font, scale, l.accented), strokefont::TextWidth(font, scale, l.base))
                << kImages[f].name << ": " << l.accented;
            if (l.rowsAbove < 0)
                EXPECT_GE(accented.maxY, base.maxY - l.rowsAbove) << kImages[f].name << ": " << l.accented;
            else
                EXPECT_LE(accented.minY, base.minY - l.rowsAbove) << kImages[f].name << ": " << l.accented;
        }
    }
}

// Text is UTF-8: a character takes its own room once, whatever its length
// in bytes, and a byte that does not start a well-formed character takes
// none and draws nothing.
TEST(FontExtra, TextIsReadAsUtf8) {
    const Font& font = Parsed(0);
    const Scale scale = strokefont::ScaleFor(font, 4, 640, 480, 1.0);
    const auto width = [&](const std::string& t) { return strokefont::TextWidth(font, scale, t); };
    EXPECT_EQ(width("Einführung"), width("Einfuhrung"));
    EXPECT_GT(width("Einführung"), width("Einfhrung"));
    struct Case { const char* text; const char* same; };
    for (const Case& c : {Case{"a\xC3" "b", "ab"}, Case{"a\xFF" "b", "ab"}, Case{"a\xC0\xAF" "b", "ab"},
                          Case{"a\xED\xA0\x80" "b", "ab"}, Case{"\xE2\x82", ""}, Case{"a\xE2\x82\xAC" "b", "ab"}}) {
        EXPECT_EQ(width(c.text), width(c.same)) << c.same;
        EXPECT_EQ(DrawSegments(font, scale, 0, 0, c.text), DrawSegments(font, scale, 0, 0, c.same)) << c.same;
    }
    std::size_t i = 0;
    EXPECT_EQ(strokefont::NextCodePoint("\xC3\xA9", i), U'\u00E9');
    EXPECT_EQ(i, 2u);
}

}  // namespace
