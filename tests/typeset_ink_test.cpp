// typeset_ink_test.cpp - what a pupil sees of typeset numbers, measured pixel
// by pixel on every screen: fractions whose digits stand clear of their bars,
// whole parts level with the bars, and ten digits that never look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/page.h"
#include "test_support.h"

namespace {

using device::TraceEvent;
using Pixels = std::set<std::pair<int, int>>;

// The lit pixels of the screen, relative to (x0, y0).
Pixels Lit(int x0 = 0, int y0 = 0) {
    Pixels lit;
    const device::Framebuffer* fb = headless::Screen();
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x)
            if (fb->pixels[y * fb->width + x] != 0) lit.insert({x - x0, y - y0});
    return lit;
}

// Clears the whole screen, the footer's band included.
void ClearScreen() {
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

struct Rows {
    int top = 1 << 30, bottom = -1;
    int right = -1;  // the last column inked
};

// The rows a recorded text inks when it is drawn alone, where it was drawn.
Rows InkRows(const TraceEvent& text) {
    ClearScreen();
    SetColor(text.color);
    OutTextXY(text.x, text.y, text.text);
    Rows rows;
    for (auto [x, y] : Lit())
        rows.top = std::min(rows.top, y), rows.bottom = std::max(rows.bottom, y), rows.right = std::max(rows.right, x);
    return rows;
}

// A page's state for expressions of one text size: Triplex of `size` with
// LineHeight, HalfLine and DigitWidth measured in it.
void ExpressionsOfSize(int size) {
    BeginPage(4);
    SetColor(FigureColor);
    SetTextStyle(TriplexFont, HorizDir, size);
    SetTextJustify(LeftText, TopText);
    MeasureLineHeight("W");
    MeasureDigits("3");
}

// Every mixed number d (9-d)/d: its whole part drawn with DrawInline, its
// fraction WholePartWidth further right, as DrawItems sets it. The numerator's ink ends 2 to 6
// pixels above the bar, the denominator's starts below the bar's last row
// with two blank rows between on screens of 348 lines or more (one on the
// others), and there the
// whole part reaches down to the bar's rows; everywhere a clear column at
// least parts the whole part from the bar.
TEST(TypesetInk, FractionsAndWholePartsStandWhereAPupilReadsThem) {
    for (const AdapterCase& adapter : AllAdapters())
        for (int size = 2; size <= 4; ++size) {
            SCOPED_TRACE(std::string(adapter.setting) + " size " + std::to_string(size));
            StartHeadless(adapter.setting);
            ExpressionsOfSize(size);
            const bool tall = adapter.height >= 348;
            for (int d = 0; d <= 9; ++d) {
                const std::string whole(1, char('0' + d)), numerator(1, char('0' + 9 - d));
                SCOPED_TRACE(whole + " " + numerator + "/" + whole);
                headless::ClearRecord();
                ExprCursor = {20, 30};
                DrawInline(whole);
                ExprCursor.x += WholePartWidth(whole);
                DrawFraction(numerator, whole);
                const std::vector<TraceEvent> texts = Texts();
                const std::vector<TraceEvent> bars = Events(TraceEvent::Bar);
                ASSERT_EQ(texts.size(), 3u);
                ASSERT_EQ(bars.size(), 1u);
                const int barTop = std::min(bars[0].y1, bars[0].y2), barBottom = std::max(bars[0].y1, bars[0].y2);

                const Rows wholeInk = InkRows(texts[0]), top = InkRows(texts[1]), bottom = InkRows(texts[2]);
                EXPECT_GE(barTop - top.bottom, 2) << "numerator ink ends at row " << top.bottom;
                EXPECT_LE(barTop - top.bottom, 6) << "numerator ink ends at row " << top.bottom;
                EXPECT_GE(bottom.top - barBottom, tall ? 3 : 2) << "denominator ink starts at row " << bottom.top;
                EXPECT_LT(wholeInk.right, std::min(bars[0].x1, bars[0].x2) - 1) << "the whole part touches the bar";
                if (tall) {
                    EXPECT_GE(wholeInk.bottom, barTop) << "the whole part stands above the bar";
                    EXPECT_LE(wholeInk.top, barBottom) << "the whole part stands below the bar";
                }
            }
        }
}

// The ten digits and the times sign "X" as masks of lit pixels, each drawn
// alone at one point, or followed by `after`.
const char kGlyphs[] = "0123456789X";
std::vector<Pixels> DigitMasks(const std::string& after = "") {
    std::vector<Pixels> masks;
    for (const char* c = kGlyphs; *c != 0; ++c) {
        ClearScreen();
        OutTextXY(20, 30, std::string(1, *c) + after);
        masks.push_back(Lit(20, 30));
    }
    return masks;
}

// Pixels lit in one mask and not in the other.
int Difference(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (const auto& p : a) n += !b.count(p);
    for (const auto& p : b) n += !a.count(p);
    return n;
}

int Width(const Pixels& mask) {
    int from = 1 << 30, to = -(1 << 30);
    for (auto [x, y] : mask) from = std::min(from, x), to = std::max(to, x);
    return to - from + 1;
}

// The counters of a mask: each area of clear pixels that ink closes in on
// every side (4-connected), as the number of its pixels on each of its rows,
// top to bottom.
std::vector<std::vector<int>> Counters(const Pixels& ink) {
    int x0 = 1 << 30, x1 = -(1 << 30), y0 = 1 << 30, y1 = -(1 << 30);
    for (auto [x, y] : ink) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    --x0, ++x1, --y0, ++y1;
    Pixels seen;
    std::vector<std::vector<int>> counters;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (ink.count({x, y}) || seen.count({x, y})) continue;
            std::vector<std::pair<int, int>> todo = {{x, y}}, area;
            seen.insert({x, y});
            bool open = false;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                area.push_back({px, py});
                open = open || px == x0 || px == x1 || py == y0 || py == y1;
                for (const auto& [qx, qy] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
                    if (qx >= x0 && qx <= x1 && qy >= y0 && qy <= y1 && !ink.count({qx, qy}) && seen.insert({qx, qy}).second)
                        todo.push_back({qx, qy});
            }
            if (open) continue;
            std::map<int, int> rows;
            for (auto [ax, ay] : area) ++rows[ay];
            std::vector<int> widths;
            for (auto [row, n] : rows) widths.push_back(n);
            counters.push_back(widths);
        }
    return counters;
}

// Two digits (or a digit and "X") read alike when their pixels differ in
// fewer than a fifth of the smaller one's ink; where both are at most 4
// pixels wide, a stroke of 3 pixels is the most one can lack of the other.
// Where a digit is 6 pixels wide or less, each stroke of it counts: the bowl
// of a "0", "6" or "9" is one clear counter, round, with no pixel of a stray
// stroke cutting into it (its top and foot rows at least half as wide as its
// widest), whether the digit stands alone or has a neighbour.
TEST(TypesetInk, TenDigitsStayDistinctAtEverySizeOnEveryScreen) {
    for (const AdapterCase& adapter : AllAdapters())
        for (int size = 2; size <= 4; ++size) {
            SCOPED_TRACE(std::string(adapter.setting) + " size " + std::to_string(size));
            StartHeadless(adapter.setting);
            SetColor(GetMaxColor());
            SetTextStyle(TriplexFont, HorizDir, size);
            SetTextJustify(LeftText, TopText);
            const std::vector<Pixels> masks = DigitMasks();
            const int n = static_cast<int>(masks.size());
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b) {
                    const int smaller = static_cast<int>(std::min(masks[a].size(), masks[b].size()));
                    ASSERT_GT(smaller, 0);
                    const int needed = (smaller + 4) / 5;
                    const bool narrow = Width(masks[a]) <= 4 && Width(masks[b]) <= 4;
                    EXPECT_GE(Difference(masks[a], masks[b]), narrow ? std::min(3, needed) : needed)
                        << kGlyphs[a] << " and " << kGlyphs[b] << " differ in " << Difference(masks[a], masks[b]) << " of "
                        << smaller << " pixels";
                }
            for (const std::string after : {"", " "}) {
                const std::vector<Pixels> shown = DigitMasks(after);
                for (const char digit : {'0', '6', '9'}) {
                    const Pixels& mask = shown[digit - '0'];
                    if (Width(mask) > 6) continue;
                    SCOPED_TRACE(std::string("\"") + digit + after + "\"");
                    const std::vector<std::vector<int>> counters = Counters(mask);
                    if (counters.size() != 1) {
                        ADD_FAILURE() << "the bowl is " << counters.size() << " clear counters, not one";
                        continue;
                    }
                    const std::vector<int>& rows = counters[0];
                    const int widest = *std::max_element(rows.begin(), rows.end());
                    EXPECT_GE(2 * rows.front(), widest) << "the counter's top row is cut into";
                    EXPECT_GE(2 * rows.back(), widest) << "the counter's foot row is cut into";
                    EXPECT_GE(rows.size(), 2u);
                }
            }
        }
}

// A colon reads as two dots with a clear row between them, and stands a
// clear column apart from the letter before it ("t:" never reads as "b"), in
// the Triplex sizes of the pages and the footers' SmallFont, on every screen.
TEST(TypesetInk, AColonIsTwoDotsApartFromTheLetterBeforeIt) {
    for (const AdapterCase& adapter : AllAdapters())
        for (const auto& [font, size] : {std::pair{int(TriplexFont), 2}, std::pair{int(TriplexFont), 3},
                                         std::pair{int(TriplexFont), 4}, std::pair{int(SmallFont), 4}}) {
            SCOPED_TRACE(std::string(adapter.setting) + (font == SmallFont ? " SmallFont " : " Triplex ") +
                         std::to_string(size));
            StartHeadless(adapter.setting);
            SetColor(GetMaxColor());
            SetTextStyle(font, HorizDir, size);
            SetTextJustify(LeftText, TopText);
            ClearScreen();
            OutTextXY(20, 30, ":");
            std::set<int> rows;
            for (auto [x, y] : Lit()) rows.insert(y);
            ASSERT_FALSE(rows.empty());
            int gaps = 0;
            for (int y = *rows.begin(); y <= *rows.rbegin(); ++y) gaps += !rows.count(y);
            EXPECT_GT(gaps, 0) << "the colon's dots run into one bar";

            // "t" alone, then "t:": the colon's ink starts right of a clear column after the t's.
            ClearScreen();
            OutTextXY(20, 30, "t");
            int tRight = -1;
            for (auto [x, y] : Lit()) tRight = std::max(tRight, x);
            ClearScreen();
            OutTextXY(20, 30, "t:");
            std::set<int> columns;
            for (auto [x, y] : Lit()) columns.insert(x);
            int firstGap = -1;
            for (int x = 20; x <= *columns.rbegin(); ++x)
                if (!columns.count(x) && x > 20) {
                    firstGap = x;
                    break;
                }
            EXPECT_GT(firstGap, 20) << "no clear column between \"t\" and \":\"";
            EXPECT_GE(tRight, 20);
        }
}

}  // namespace
