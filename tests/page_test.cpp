// The page model and typesetting: page colours per colour count, prose and
// emphasis lines, fractions, mixed numbers and signs placed from the measured
// text metrics, the answer blank, and the Enter footer with its wipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "graph/console.h"
#include "graph/graph.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"
#include "test_support.h"

namespace {

using device::TraceEvent;

// The metrics a page measures, taken independently in the current font.
struct Metrics {
    int lineHeight, digitWidth, halfLine;
};
Metrics Measure(const std::string& lineSample = "L", const std::string& digit = "0") {
    return {TextHeight(lineSample) + 5, TextWidth(digit), TextHeight("W") / 2};
}

void ExpectTextAt(const TraceEvent& e, const std::string& text, int x, int y, int color) {
    EXPECT_EQ(e.text, text);
    EXPECT_EQ(e.a, x) << '"' << text << '"';
    EXPECT_EQ(e.b, y) << '"' << text << '"';
    EXPECT_EQ(e.color, color) << '"' << text << '"';
    EXPECT_EQ(e.justH, LeftText);
    EXPECT_EQ(e.justV, TopText);
}

void ExpectBar(const TraceEvent& e, int x1, int y1, int x2, int y2, int fill) {
    EXPECT_EQ(e.a, x1);
    EXPECT_EQ(e.b, y1);
    EXPECT_EQ(e.c, x2);
    EXPECT_EQ(e.d, y2);
    EXPECT_EQ(e.fillColor, fill);
}

// ---- page colours and the page's font ----

struct ColourCase {
    const char* adapter;
    int textColor, figureColor;
};

class PageColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PageColours, FollowTheColourCountAndTheHeaderStartsAtFiveFive) {
    StartHeadless(GetParam().adapter);
    TextCursor = {100, 100};
    BeginPage(3);
    EXPECT_EQ(TextColor, GetParam().textColor);
    EXPECT_EQ(FigureColor, GetParam().figureColor);
    EXPECT_EQ(GetColor(), TextColor);

    const Metrics m = Measure();
    MeasureLineHeight("L");
    ProseLine("Header");
    const TraceEvent header = TextEvent("Header");
    ExpectTextAt(header, "Header", 5, 5, GetParam().textColor);
    EXPECT_EQ(header.font, TriplexFont);
    EXPECT_EQ(header.size, 3);
    EXPECT_EQ(TextCursor.x, 5);
    EXPECT_EQ(TextCursor.y, 5 + m.lineHeight);
}

INSTANTIATE_TEST_SUITE_P(TwoFourSixteen, PageColours,
                         ::testing::Values(ColourCase{"cga", 1, 1}, ColourCase{"herc", 1, 1},
                                           ColourCase{"cga4", 3, 2}, ColourCase{"ega", 13, 12},
                                           ColourCase{"vga", 13, 12}),
                         [](const auto& info) { return std::string(info.param.adapter); });

// ---- typesetting, on screens of different sizes (the metrics differ) ----

class Typesetting : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        StartHeadless(GetParam());
        BeginPage(4);
        SetColor(FigureColor);
        m = Measure();
        headless::ClearRecord();
    }
    Metrics m{};
};

TEST_P(Typesetting, OneThirdThenAMinusSign) {
    const int y = 60;
    ExprCursor = {20, y};
    DrawItems("1/3 -");

    const std::vector<TraceEvent> texts = Texts(), bars = Events(TraceEvent::Bar);
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(bars.size(), 1u);
    ExpectTextAt(texts[0], "1", 20, y, FigureColor);
    ExpectBar(bars[0], 20, y + m.lineHeight, 20 + m.digitWidth, y + m.lineHeight + 2, FigureColor);
    ExpectTextAt(texts[1], "3", 20, y + m.lineHeight + 2, FigureColor);
    ExpectTextAt(texts[2], "-", 20 + 2 * m.digitWidth, y + m.halfLine, FigureColor);
    EXPECT_EQ(ExprCursor.x, 20 + 4 * m.digitWidth);
    EXPECT_EQ(ExprCursor.y, y);
}

TEST_P(Typesetting, TwoDigitFractionsGetAWideBarALeadingSpaceAndAWiderStep) {
    const int y = 40;
    ExprCursor = {20, y};
    DrawItems("10/7 +");
    // The same fraction upside down, drawn directly, with and without the space.
    ExprCursor = {200, y};
    DrawFraction("7", "10");
    ExprCursor = {300, y};
    DrawFraction(" 7", "10");

    const std::vector<TraceEvent> texts = Texts(), bars = Events(TraceEvent::Bar);
    ASSERT_EQ(texts.size(), 7u);
    ASSERT_EQ(bars.size(), 3u);
    ExpectTextAt(texts[0], "10", 20, y, FigureColor);
    ExpectBar(bars[0], 20, y + m.lineHeight, 20 + 2 * m.digitWidth, y + m.lineHeight + 2, FigureColor);
    ExpectTextAt(texts[1], " 7", 20, y + m.lineHeight + 2, FigureColor);
    ExpectTextAt(texts[2], "+", 20 + 3 * m.digitWidth, y + m.halfLine, FigureColor);
    EXPECT_EQ(ExprCursor.x, 300);

    for (int i : {0, 1}) {
        const int x = i == 0 ? 200 : 300;
        ExpectTextAt(texts[3 + 2 * i], " 7", x, y, FigureColor);
        ExpectBar(bars[1 + i], x, y + m.lineHeight, x + 2 * m.digitWidth, y + m.lineHeight + 2, FigureColor);
        ExpectTextAt(texts[4 + 2 * i], "10", x, y + m.lineHeight + 2, FigureColor);
    }
}

TEST_P(Typesetting, RowsOfItemsAdvanceByTheCursorTable) {
    struct Placed {
        std::string text;
        int digitWidths;  // x = 20 + digitWidths * DigitWidth
        bool inlineItem;  // half a line lower
    };
    struct Row {
        const char* items;
        std::vector<Placed> placed;  // the numerators stand for their fractions
        int endDigitWidths;
    };
    const Row rows[] = {
        {"1 1/3 - 2/3 =", {{"1", 0, true}, {"1", 1, false}, {"-", 3, true}, {"2", 5, false}, {"=", 7, true}}, 9},
        {"2 X 3/4 = 6/4", {{"2", 0, true}, {"X", 2, true}, {"3", 4, false}, {"=", 6, true}, {"6", 8, false}}, 10},
        {"3 2/9 + 10/9", {{"3", 0, true}, {"2", 1, false}, {"+", 3, true}, {"10", 5, false}}, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.items);
        headless::ClearRecord();
        const int y = 50;
        ExprCursor = {20, y};
        DrawItems(row.items);
        std::vector<TraceEvent> drawn;
        for (const TraceEvent& e : Texts())
            if (e.b != y + m.lineHeight + 2) drawn.push_back(e);  // leave out the denominators
        ASSERT_EQ(drawn.size(), row.placed.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Placed& p = row.placed[i];
            ExpectTextAt(drawn[i], p.text, 20 + p.digitWidths * m.digitWidth, p.inlineItem ? y + m.halfLine : y,
                         FigureColor);
        }
        EXPECT_EQ(ExprCursor.x, 20 + row.endDigitWidths * m.digitWidth);
    }
}

TEST_P(Typesetting, MetricsComeFromTheFontCurrentWhenMeasured) {
    SetTextStyle(TriplexFont, HorizDir, 2);
    const Metrics small = Measure("B", "3");
    ASSERT_NE(small.lineHeight, m.lineHeight);
    MeasureLineHeight("B");
    MeasureDigits("3");
    EXPECT_EQ(LineHeight, small.lineHeight);
    EXPECT_EQ(DigitWidth, small.digitWidth);
    EXPECT_EQ(HalfLine, small.halfLine);

    // Back to size 4 without measuring: the small metrics stay in force.
    SetTextStyle(TriplexFont, HorizDir, 4);
    ExprCursor = {20, 30};
    DrawItems("1/3 -");
    const std::vector<TraceEvent> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].b, 30 + small.lineHeight + 2);
    EXPECT_EQ(texts[2].a, 20 + 2 * small.digitWidth);
    EXPECT_EQ(texts[2].b, 30 + small.halfLine);
}

TEST_P(Typesetting, AnswerBlankIsOneDigitWideInTheCurrentColour) {
    SetColor(TextColor);
    AnswerBlank(77, 90);
    const std::vector<TraceEvent> lines = Events(TraceEvent::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, 77);
    EXPECT_EQ(lines[0].b, 90);
    EXPECT_EQ(lines[0].c, 77 + m.digitWidth);
    EXPECT_EQ(lines[0].d, 90);
    EXPECT_EQ(lines[0].color, TextColor);
}

// The next label stands three line heights after the start of the value's
// last item: its fraction, or its whole number when it has none, whatever
// width that item takes.
TEST_P(Typesetting, SampleChoiceNextLabelFollowsTheValuesLastItem) {
    struct Case {
        const char* value;
        int lastItemDigitWidths;  // from the value's left edge
    };
    const Case cases[] = {{"1 1/2", 1}, {"2", 0}, {"3/4", 0}, {"12/10", 0}, {"2 X 3/7", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        headless::ClearRecord();
        const int valueX = 30 + TextWidth("C: ");
        const int next = SampleChoice(30, 70, "C:", c.value);
        EXPECT_EQ(next, valueX + c.lastItemDigitWidths * m.digitWidth + 3 * m.lineHeight);
        const std::vector<TraceEvent> texts = Texts();
        ASSERT_GE(texts.size(), 2u);
        ExpectTextAt(texts[0], "C:", 30, 70 + m.halfLine, FigureColor);
        EXPECT_EQ(texts[1].a, valueX);
    }
}

TEST_P(Typesetting, NextRowAtColumnStartsTwoLinesLowerUnderTheColumn) {
    ExprCursor = {200, 15};
    const int row = NextRowAtColumn(40, 90, "= 3 + 6/4");
    EXPECT_EQ(row, 40 + 2 * m.lineHeight);
    const TraceEvent equals = TextEvent("=");
    EXPECT_EQ(equals.a, 90);
    EXPECT_EQ(equals.b, row + m.halfLine);
    EXPECT_EQ(ExprCursor.x, 90 + 8 * m.digitWidth);
    EXPECT_EQ(ExprCursor.y, row);
}

INSTANTIATE_TEST_SUITE_P(Screens, Typesetting, ::testing::Values("vga", "cga4", "cga"));

// ---- prose ----

class Prose : public ::testing::Test {
protected:
    void SetUp() override {
        StartHeadless("vga");
        BeginPage(4);
        m = Measure();
        headless::ClearRecord();
    }
    Metrics m{};
};

TEST_F(Prose, LinesStepOneLineHeightAndAParagraphGapLowerStill) {
    ProseLine("Header");
    ProseLine("first");
    ProseLine("second", 7);
    const std::vector<TraceEvent> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    ExpectTextAt(texts[0], "Header", 5, 5, TextColor);
    ExpectTextAt(texts[1], "first", 5, 5 + m.lineHeight, TextColor);
    ExpectTextAt(texts[2], "second", 5, 5 + 2 * m.lineHeight + 7, TextColor);
    EXPECT_EQ(TextCursor.y, 5 + 3 * m.lineHeight + 7);
}

TEST_F(Prose, EmphasisPiecesFollowEachOtherAfterOneMeasuredSpace) {
    ProseLine("Header");
    DrawEmphasisLine({{"simply two", TextColor}, {"plus", FigureColor}, {"one-third, but what", TextColor}});
    DrawEmphasisLine({{"Addition", TextColor}, {"is easier", FigureColor}}, 8);

    const int x2 = 5 + TextWidth("simply two ");
    const int x3 = x2 + TextWidth("plus ");
    const int row1 = 5 + m.lineHeight, row2 = 5 + 2 * m.lineHeight + 8;
    const std::vector<TraceEvent> texts = Texts();
    ASSERT_EQ(texts.size(), 6u);
    ExpectTextAt(texts[1], "simply two", 5, row1, TextColor);
    ExpectTextAt(texts[2], "plus", x2, row1, FigureColor);
    ExpectTextAt(texts[3], "one-third, but what", x3, row1, TextColor);
    ExpectTextAt(texts[4], "Addition", 5, row2, TextColor);
    ExpectTextAt(texts[5], "is easier", 5 + TextWidth("Addition "), row2, FigureColor);
    ASSERT_NE(TextWidth("simply two "), TextWidth("simply two"));  // the space is measured
    EXPECT_EQ(GetColor(), TextColor);
    EXPECT_EQ(TextCursor.y, 5 + 3 * m.lineHeight + 8);

    // A following prose line after an emphasis line that ended in FigureColor.
    ProseLine("next");
    EXPECT_EQ(TextEvent("next").color, TextColor);
}

// ---- a page too tall for the screen ----

// The screen's rows from `from` to `to`, as they stand.
std::vector<uint8_t> Rows(int from, int to) {
    const device::Framebuffer& fb = *headless::Screen();
    return {fb.pixels.begin() + static_cast<long>(from) * fb.width,
            fb.pixels.begin() + static_cast<long>(to + 1) * fb.width};
}

bool Blank(const std::vector<uint8_t>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](uint8_t p) { return p == 0; });
}

class CutPage : public ::testing::TestWithParam<const char*> {};

// A row whose first items fit above the footer's band but whose later ones
// do not is not shown in part: the signs and whole numbers of a row lose
// their fractions, the first pieces of an emphasis line its last, so the page
// is cut at the row's top. The line above stays whole, nothing of the row or
// below it is left, and what comes later below the cut is left out too.
TEST_P(CutPage, ARowThatReachesTheFootersBandIsLeftOutWhole) {
    const struct {
        const char* name;
        std::function<int()> rowTop;  // where the row goes, from the page's metrics
        std::function<void(int)> draw;
    } cases[] = {
        {"signs kept, fractions lost",  // the fractions' foot one row into the band
         [] { return FooterBand - (LineHeight + 2 + TextHeight("3")) + 1; },
         [](int top) {
             ExprCursor = {20, top};
             DrawItems("2 X 1/3 = 1 2/3");
         }},
        {"capitals kept, descenders lost",  // the capitals stand on the band's row above
         [] { return FooterBand - TextHeight("A"); },
         [](int top) {
             TextCursor.y = top;
             DrawEmphasisLine({{"ABC", TextColor}, {"jog", FigureColor}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartHeadless(GetParam());
        BeginPage(3);
        MeasureLineHeight("W");
        MeasureDigits("3");
        const int top = c.rowTop();
        TextCursor.y = top - LineHeight;
        ProseLine("The line above.");
        const std::vector<uint8_t> above = Rows(0, top - 1);
        ASSERT_FALSE(Blank(above));
        headless::ClearRecord();

        c.draw(top);
        const std::vector<TraceEvent> drawn = Texts();
        ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const TraceEvent& e) { return !e.leftOut; }))
            << "something of the row fits on its own";
        ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const TraceEvent& e) { return e.leftOut; }));
        EXPECT_TRUE(Blank(Rows(top, GetMaxY()))) << "the row shown in part";
        EXPECT_EQ(Rows(0, top - 1), above);
        EXPECT_EQ(GetBottomBand(), top);

        ProseLine("below the cut");
        EXPECT_TRUE(TextEvent("below the cut").leftOut);
        headless::PushKeys("\r");
        ContinuePrompt(TextColor);
        EXPECT_EQ(GetBottomBand(), GetMaxY() + 1) << "the footer lifts the band";
    }
}

// A sentence that runs on, over a second line or into the row of items it
// introduces, leaves the page whole without it when that is too low for the
// screen: no page ends on half a sentence or on a colon with nothing after
// it. A line that ends its sentence stands on its own.
TEST_P(CutPage, ARunningSentenceIsLeftOutWithWhatFollowsIt) {
    const struct {
        const char* line;
        const char* then;  // a prose line, or a row of items when it holds a "/"
        bool lineStays;
    } cases[] = {
        {"First make each number an", "improper fraction.", false},
        {"Two is just \"two divided by one\",", "so we have,", false},
        {"We start with the following problem.", "Why not?", true},
        {"We also know that", "2/3 = 1", false},
        {"Here are some examples:", "3 X 2/7 = 6/7", false},
        {"And we multiply the fractions.", "1 + 1/3", true},
        {"I start with this much:", "a square", false},  // a drawing of the page's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.then);
        StartHeadless(GetParam());
        BeginPage(4);
        MeasureLineHeight("W");
        MeasureDigits("3");
        const bool items = std::strchr(c.then, '/') != nullptr;
        const bool square = std::string(c.then) == "a square";
        // What follows reaches one row into the footer's band.
        const int next = items    ? FooterBand - (LineHeight + 2 + TextHeight("3")) + 1
                         : square ? FooterBand - LineHeight
                                  : FooterBand - TextHeight("A") + 1;
        const int line = next - LineHeight;
        TextCursor.y = line - LineHeight;
        ProseLine("The line above.");
        const std::vector<uint8_t> above = Rows(0, line - 1);
        ProseLine(c.line);
        const std::vector<uint8_t> withLine = Rows(0, next - 1);
        if (items) {
            ExprCursor = {20, next};
            DrawItems(c.then);
        } else if (square) {
            Rectangle(200, next, 200 + LineHeight, next + LineHeight);
        } else {
            ProseLine(c.then);
        }

        const std::vector<TraceEvent> drawn = Events(square ? TraceEvent::Rectangle : TraceEvent::Text);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const TraceEvent& e) { return e.leftOut; }));
        EXPECT_EQ(Rows(0, line - 1), above) << "the line above stays";
        if (c.lineStays) {
            EXPECT_EQ(Rows(0, next - 1), withLine);
            EXPECT_EQ(GetBottomBand(), next);
        } else {
            EXPECT_TRUE(Blank(Rows(line, GetMaxY()))) << "half a sentence left on the page";
            EXPECT_EQ(GetBottomBand(), line);
        }
    }
}

// A sentence runs on into the first row below it only: a later row left out
// takes neither the sentence nor that first row along.
TEST_P(CutPage, ARunningSentenceHoldsOnlyTheFirstRowBelowIt) {
    StartHeadless(GetParam());
    BeginPage(4);
    MeasureLineHeight("W");
    MeasureDigits("3");
    const int second = FooterBand - (LineHeight + 2 + TextHeight("3")) + 1;  // reaches the band
    const int first = second - 2 * LineHeight;
    TextCursor.y = first - LineHeight;
    ProseLine("and fractions separately.  Let's solve");
    ExprCursor = {20, first};
    DrawItems("1 3/4 + 2 3/4 =");
    const std::vector<uint8_t> shown = Rows(0, second - 1);
    ExprCursor = {20, second};
    DrawItems("= 1 + 2 + 3/4");
    EXPECT_EQ(Rows(0, second - 1), shown);
    EXPECT_EQ(GetBottomBand(), second);
}

INSTANTIATE_TEST_SUITE_P(ShortScreens, CutPage, ::testing::Values("cga", "cga4"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the Enter footer ----

// Copies the screen each time a key is awaited.
void SnapshotScreen(void* ctx) {
    auto* shots = static_cast<std::vector<std::vector<uint8_t>>*>(ctx);
    if (const device::Framebuffer* fb = headless::Screen()) shots->push_back(fb->pixels);
}

class Footer : public ::testing::TestWithParam<const char*> {};

TEST_P(Footer, SitsFiveAboveTheBottomWaitsForEnterAndWipes) {
    StartHeadless(GetParam());
    BeginPage(4);
    ProseLine("Header");
    std::vector<std::vector<uint8_t>> shots;
    headless::SetKeyWaitHook(SnapshotScreen, &shots);
    headless::PushKeys("typed\r");
    ContinuePrompt(TextColor);
    headless::SetKeyWaitHook(nullptr, nullptr);

    const int maxX = GetMaxX(), maxY = GetMaxY();
    const TraceEvent footer = TextEvent("Press <Enter> to continue:");
    EXPECT_EQ(footer.a, 5);
    EXPECT_EQ(footer.b, maxY - 5);
    EXPECT_EQ(footer.color, TextColor);
    EXPECT_EQ(footer.font, SmallFont);
    EXPECT_EQ(footer.size, 4);
    EXPECT_EQ(footer.justH, LeftText);
    EXPECT_EQ(footer.justV, BottomText);
    EXPECT_EQ(TextCursor.x, 5);
    EXPECT_EQ(TextCursor.y, maxY - 5);

    // While waiting, the footer's ink lies right of x = 5 and on or above the
    // row 5 above the bottom, in the text colour; the header is still there.
    ASSERT_EQ(shots.size(), 6u);  // every key up to Enter was read, none after it
    const std::vector<uint8_t>& waiting = shots.front();
    int lowestInk = -1;
    for (int y = 2 * LineHeight; y <= maxY; ++y)
        for (int x = 0; x <= maxX; ++x) {
            const uint8_t ink = waiting[static_cast<std::size_t>(y) * (maxX + 1) + x];
            if (ink == 0) continue;
            EXPECT_EQ(ink, TextColor);
            EXPECT_GE(x, 5);
            lowestInk = std::max(lowestInk, y);
        }
    EXPECT_LE(lowestInk, maxY - 5);
    EXPECT_GT(lowestInk, maxY - 5 - footer.textH);
    EXPECT_TRUE(std::any_of(waiting.begin(), waiting.begin() + (maxX + 1) * 2 * LineHeight,
                            [](uint8_t p) { return p != 0; }));

    // Afterwards the screen is black and nothing waits in the keyboard buffer.
    const std::vector<uint8_t>& after = headless::Screen()->pixels;
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](uint8_t p) { return p == 0; }));
    EXPECT_FALSE(KeyPressed());
}

INSTANTIATE_TEST_SUITE_P(Screens, Footer, ::testing::Values("vga", "cga4", "cga"));

TEST(FooterKeys, ASecondEnterTypedAheadPassesTheNextPrompt) {
    StartHeadless("vga");
    headless::PushKeys("\r\r");
    BeginPage(4);
    ContinuePrompt(TextColor);
    BeginPage(4);
    ContinuePrompt(TextColor);
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_THROW(ContinuePrompt(TextColor), headless::OutOfKeys);
}

}  // namespace
