// accent_ink_test.cpp - what a pupil sees of the accented letters of the
// translations, measured pixel by pixel on every screen in the sizes the
// pages and footers use: a mark stands a clear row above its letter (an "ê"
// never closes into one capital-height shape), the two dots of a diaeresis
// stay two dots ("ü" never reads as "ū"), "¡" is as tall as "!" and
// hangs below the line, so "¡¡¡" never reads as "iii", and a double quote or
// guillemet is two marks, not one blot, and a guillemet's chevrons stand close
// together; the times signs are a dot and a cross level with the plus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "test_support.h"

namespace {

int Top(const Pixels& p) {
    int top = 1 << 30;
    for (auto [x, y] : p) top = std::min(top, y);
    return top;
}

int Bottom(const Pixels& p) {
    int bottom = -1;
    for (auto [x, y] : p) bottom = std::max(bottom, y);
    return bottom;
}

// The runs of inked columns of a set of pixels.
int ColumnRuns(const Pixels& p) {
    std::set<int> columns;
    for (auto [x, y] : p) columns.insert(x);
    int runs = 0, last = -2;
    for (int x : columns) runs += x != last + 1, last = x;
    return runs;
}

// The blots of a set of pixels: groups whose pixels touch, corners too.
int Blots(Pixels p) {
    int blots = 0;
    while (!p.empty()) {
        ++blots;
        std::vector<std::pair<int, int>> todo = {*p.begin()};
        p.erase(p.begin());
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (p.erase({x + dx, y + dy})) todo.push_back({x + dx, y + dy});
        }
    }
    return blots;
}

struct FaceSize {
    int font, size;
};
constexpr FaceSize kFaceSizes[] = {{TriplexFont, 2}, {TriplexFont, 3}, {TriplexFont, 4}, {SmallFont, 4}};

// Runs `check` on every screen in each face and size of kFaceSizes, the text
// drawn in the brightest colour from its top left corner.
void OnEveryScreenAndFace(const std::function<void()>& check) {
    for (const AdapterCase& adapter : AllAdapters())
        for (const FaceSize& face : kFaceSizes) {
            SCOPED_TRACE(std::string(adapter.setting) + (face.font == SmallFont ? " SmallFont " : " Triplex ") +
                         std::to_string(face.size));
            StartHeadless(adapter.setting);
            SetColor(GetMaxColor());
            SetTextStyle(face.font, HorizDir, face.size);
            SetTextJustify(LeftText, TopText);
            check();
        }
}

// The letters with marks above (those the catalogues use and their kin), and
// the letters they are built on.
struct Letter {
    const char* accented;
    const char* base;
    bool twoDots;
};
constexpr Letter kLetters[] = {
    {"á", "a", false}, {"é", "e", false}, {"í", "i", false}, {"ó", "o", false}, {"ú", "u", false},
    {"à", "a", false}, {"è", "e", false}, {"ù", "u", false}, {"â", "a", false}, {"ê", "e", false},
    {"î", "i", false}, {"ô", "o", false}, {"û", "u", false}, {"ñ", "n", false}, {"ä", "a", true},
    {"ë", "e", true},  {"ï", "i", true},  {"ö", "o", true},  {"ü", "u", true},  {"ì", "i", false},
    {"ò", "o", false}, {"ã", "a", false}, {"õ", "o", false},
};

// The capitals with marks above of the catalogues, Italian and Portuguese
// among them. A capital is pressed down a little under its mark, so the mark
// is read from the accented letter alone: the ink above the rows that run
// on up from its foot, past a clear row.
constexpr const char* kCapitals[] = {"À", "Á", "Â", "Ã", "Ä", "È", "É", "Ê", "Ë", "Ì", "Í",
                                     "Î", "Ï", "Ò", "Ó", "Ô", "Õ", "Ö", "Ù", "Ú", "Û", "Ü"};

TEST(AccentInk, MarksStandClearAboveTheirCapitals) {
    OnEveryScreenAndFace([] {
        for (const char* capital : kCapitals) {
            SCOPED_TRACE(capital);
            std::set<int> rows;
            for (auto [x, y] : DrawnAlone(capital)) rows.insert(y);
            ASSERT_FALSE(rows.empty());
            int letterTop = *rows.rbegin();
            while (rows.count(letterTop - 1)) --letterTop;
            // The letter runs at least as many rows as the capitals' height
            // less a third (it is pressed by a sixth at most), so the mark
            // is not a part of it cut off.
            std::set<int> plain;
            for (auto [x, y] : DrawnAlone("H")) plain.insert(y);
            EXPECT_GE(3 * (*rows.rbegin() - letterTop + 1), 2 * static_cast<int>(plain.size()));
            EXPECT_LT(*rows.begin(), letterTop - 1) << "no mark a clear row above the letter";
        }
    });
}

TEST(AccentInk, MarksStandClearAboveTheirLettersAndADiaeresisIsTwoDots) {
    OnEveryScreenAndFace([] {
        for (const Letter& l : kLetters) {
            SCOPED_TRACE(l.accented);
            // The letter's rows: those of its base drawn alone (the
            // stem of "i", under the clear row below its dot).
            std::set<int> baseRows;
            for (auto [x, y] : DrawnAlone(l.base)) baseRows.insert(y);
            ASSERT_FALSE(baseRows.empty());
            int letterTop = *baseRows.rbegin();
            while (baseRows.count(letterTop - 1)) --letterTop;
            Pixels mark;
            bool clearRow = true;
            for (const auto& [x, y] : DrawnAlone(l.accented)) {
                if (y < letterTop) mark.insert({x, y});
                if (y == letterTop - 1) clearRow = false;
            }
            ASSERT_FALSE(mark.empty()) << "no mark";
            EXPECT_TRUE(clearRow) << "the mark touches its letter";
            if (l.twoDots) { EXPECT_EQ(ColumnRuns(mark), 2) << "the two dots run together"; }
        }
    });
}

// "¡" is "!" turned: as many rows as "!", reaching below the line that
// "!" stands on.
TEST(AccentInk, AnInvertedExclamationMarkIsAsTallAsOneAndHangsBelowTheLine) {
    OnEveryScreenAndFace([] {
        const Pixels mark = DrawnAlone("!"), inverted = DrawnAlone("¡");
        ASSERT_FALSE(inverted.empty());
        EXPECT_GE(Bottom(inverted) - Top(inverted), Bottom(mark) - Top(mark));
        EXPECT_GT(Bottom(inverted), Bottom(mark));
    });
}

// The widest run of clear columns between the first and last inked column.
int WidestGap(const Pixels& p) {
    std::set<int> columns;
    for (auto [x, y] : p) columns.insert(x);
    int widest = 0, last = columns.empty() ? 0 : *columns.begin();
    for (int x : columns) widest = std::max(widest, x - last - 1), last = x;
    return widest;
}

int InkColumns(const Pixels& p) {
    std::set<int> columns;
    for (auto [x, y] : p) columns.insert(x);
    return columns.empty() ? 0 : *columns.rbegin() - *columns.begin() + 1;
}

// The double quotes and guillemets of the catalogues draw two marks side by
// side that do not touch; a guillemet's two chevrons stand close together,
// as one mark (never "< <"): the clear columns between them are at most a
// quarter of its width.
TEST(AccentInk, DoubleQuotesAndGuillemetsAreTwoMarks) {
    OnEveryScreenAndFace([] {
        for (const char* mark : {"„", "“", "”", "«", "»"}) {
            const Pixels ink = DrawnAlone(mark);
            if (std::string(mark) == "«" || std::string(mark) == "»") {
                EXPECT_LE(4 * WidestGap(ink), InkColumns(ink)) << mark << ": the chevrons stand apart";
            }
            // Where the pair's ink is fewer than five columns wide (the
            // smallest sizes on the 320-pixel screen), two marks and a
            // clear column cannot fit: it is one mark there.
            if (InkColumns(ink) < 5) continue;
            EXPECT_EQ(Blots(ink), 2) << mark;
        }
    });
}

// The times signs of the catalogues: "·" is one dot level with the middle
// of "+", and "×" a cross, its four ends at the corners of its ink and its
// middle inked (within a pixel), within the rows of "+", and drawn unlike the letter "x".
TEST(AccentInk, TimesSignsAreADotAndACrossLevelWithThePlus) {
    OnEveryScreenAndFace([] {
        const Pixels plus = DrawnAlone("+");
        ASSERT_FALSE(plus.empty());
        const int middle = (Top(plus) + Bottom(plus)) / 2;
        const Pixels dot = DrawnAlone("·");
        ASSERT_FALSE(dot.empty());
        EXPECT_EQ(Blots(dot), 1) << "the dot is more than one mark";
        EXPECT_LE(std::abs((Top(dot) + Bottom(dot)) / 2 - middle), 1) << "the dot is not level with the plus";
        EXPECT_LE(Bottom(dot) - Top(dot), (Bottom(plus) - Top(plus)) / 2) << "the dot is a bar";
        // A times sign between two fractions must be seen: at least two
        // pixels across and two down, four of them in all.
        EXPECT_GE(InkColumns(dot), 2) << "the dot is too thin to be seen";
        EXPECT_GE(Bottom(dot) - Top(dot) + 1, 2) << "the dot is too flat to be seen";
        EXPECT_GE(dot.size(), 4u) << "the dot is too small to be seen";

        const Pixels cross = DrawnAlone("×");
        ASSERT_FALSE(cross.empty());
        EXPECT_EQ(Blots(cross), 1);
        EXPECT_GE(Top(cross), Top(plus));
        EXPECT_LE(Bottom(cross), Bottom(plus));
        int left = 1 << 30, right = -1;
        for (auto [x, y] : cross) left = std::min(left, x), right = std::max(right, x);
        // Ink at a point, or beside it (the strokes of a bold face fan out
        // at their ends).
        const auto near = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (cross.count({x + dx, y + dy})) return true;
            return false;
        };
        for (const auto& [x, y] : {std::pair{left, Top(cross)}, {right, Top(cross)}, {left, Bottom(cross)},
                                   {right, Bottom(cross)}, {(left + right) / 2, (Top(cross) + Bottom(cross)) / 2}})
            EXPECT_TRUE(near(x, y)) << "no ink of the cross at (" << x << "," << y << ")";
        EXPECT_NE(cross, DrawnAlone("x"));
        EXPECT_NE(cross, plus);
    });
}

}  // namespace
