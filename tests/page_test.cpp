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
#include "console/keyboard.h"
#include "console/random.h"
#include "graph/graph.h"
#include "runtime/pacing.h"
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
    EXPECT_EQ(e.x, x) << '"' << text << '"';
    EXPECT_EQ(e.y, y) << '"' << text << '"';
    EXPECT_EQ(e.color, color) << '"' << text << '"';
    EXPECT_EQ(e.justH, LeftText);
    EXPECT_EQ(e.justV, TopText);
}

void ExpectBar(const TraceEvent& e, int x1, int y1, int x2, int y2, int fill) {
    EXPECT_EQ(e.x1, x1);
    EXPECT_EQ(e.y1, y1);
    EXPECT_EQ(e.x2, x2);
    EXPECT_EQ(e.y2, y2);
    EXPECT_EQ(e.fillColor, fill);
}

// ---- page colours and the page's font ----

struct ColourCase {
    const char* adapter;
    int textColor, figureColor;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.adapter << ": text " << c.textColor << ", figures " << c.figureColor;
}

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
            if (e.y != y + m.lineHeight + 2) drawn.push_back(e);  // leave out the denominators
        ASSERT_EQ(drawn.size(), row.placed.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Placed& p = row.placed[i];
            ExpectTextAt(drawn[i], p.text, 20 + p.digitWidths * m.digitWidth, p.inlineItem ? y + m.halfLine : y,
                         FigureColor);
        }
        EXPECT_EQ(ExprCursor.x, 20 + row.endDigitWidths * m.digitWidth);
    }
}

// Words among the items take their measured width and one space (at least a
// sign's two digit widths), so that none draws over the next; a single
// letter such as "X" keeps to the digit grid.
TEST_P(Typesetting, WordsAmongItemsMoveOnByTheirWidth) {
    const int y = 50;
    ExprCursor = {20, y};
    DrawItems("2/5 is larger than 1/3 X 1");
    std::vector<TraceEvent> drawn;
    for (const TraceEvent& e : Texts())
        if (e.y != y + m.lineHeight + 2) drawn.push_back(e);  // leave out the denominators
    ASSERT_EQ(drawn.size(), 7u);
    int x = 20 + 2 * m.digitWidth;
    ExpectTextAt(drawn[0], "2", 20, y, FigureColor);
    const char* words[] = {"is", "larger", "than"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(words[i]);
        ExpectTextAt(drawn[1 + i], words[i], x, y + m.halfLine, FigureColor);
        x += std::max(2 * m.digitWidth, TextWidth(std::string(words[i]) + " "));
        EXPECT_GT(x, drawn[1 + i].x + drawn[1 + i].textW) << "the next item starts after this one's box";
    }
    ExpectTextAt(drawn[4], "1", x, y, FigureColor);
    ExpectTextAt(drawn[5], "X", x + 2 * m.digitWidth, y + m.halfLine, FigureColor);
    ExpectTextAt(drawn[6], "1", x + 4 * m.digitWidth, y + m.halfLine, FigureColor);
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
    EXPECT_EQ(texts[1].y, 30 + small.lineHeight + 2);
    EXPECT_EQ(texts[2].x, 20 + 2 * small.digitWidth);
    EXPECT_EQ(texts[2].y, 30 + small.halfLine);
}

TEST_P(Typesetting, AnswerBlankIsOneDigitWideInTheCurrentColour) {
    SetColor(TextColor);
    AnswerBlank(77, 90);
    const std::vector<TraceEvent> lines = Events(TraceEvent::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 77);
    EXPECT_EQ(lines[0].y1, 90);
    EXPECT_EQ(lines[0].x2, 77 + m.digitWidth);
    EXPECT_EQ(lines[0].y2, 90);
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
        EXPECT_EQ(texts[1].x, valueX);
    }
}

TEST_P(Typesetting, NextRowAtColumnStartsTwoLinesLowerUnderTheColumn) {
    ExprCursor = {200, 15};
    const int row = NextRowAtColumn(40, 90, "= 3 + 6/4");
    EXPECT_EQ(row, 40 + 2 * m.lineHeight);
    const TraceEvent equals = TextEvent("=");
    EXPECT_EQ(equals.x, 90);
    EXPECT_EQ(equals.y, row + m.halfLine);
    EXPECT_EQ(ExprCursor.x, 90 + 8 * m.digitWidth);
    EXPECT_EQ(ExprCursor.y, row);
}

INSTANTIATE_TEST_SUITE_P(Screens, Typesetting, ::testing::Values("vga", "cga4", "cga"), AdapterName);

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

// ---- pages over several screens ----

// The page a test shows with ShowPage: a procedure over the case in force.
std::function<void()> pageBody;
void TestPage() {
    BeginPage(4);
    MeasureLineHeight("W");
    MeasureDigits("3");
    pageBody();
    ContinuePrompt(TextColor);
}

// One screen as the pupil sees it at its footer, and the texts drawn on it.
struct Screen {
    std::vector<uint8_t> pixels;
    std::vector<TraceEvent> texts;  // the page's texts, without the footer
};

void KeepPicture(void* ctx) {
    static_cast<std::vector<std::vector<uint8_t>>*>(ctx)->push_back(headless::Screen()->pixels);
}

// Shows `body` as a page, typing Enter at every footer; gives back each
// screen at its footer. The pauses must each follow the text they pause
// after on the same screen (none runs for a step not drawn there).
std::vector<Screen> ShowOnScreens(const char* adapter, std::function<void()> body) {
    StartHeadless(adapter);
    pageBody = std::move(body);
    std::vector<std::vector<uint8_t>> pictures;
    headless::SetKeyWaitHook(KeepPicture, &pictures);
    headless::PushKeys(std::string(20, '\r'));
    ShowPage(TestPage);
    headless::SetKeyWaitHook(nullptr, nullptr);

    std::vector<Screen> screens(1);
    bool afterText = false;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (e.kind == TraceEvent::Key) {
            screens.push_back({});
        } else if (e.kind == TraceEvent::Text && e.text != "Press <Enter> to continue:") {
            screens.back().texts.push_back(e);
            afterText = true;
        } else if (e.kind == TraceEvent::Pause && e.hundredths == 100) {
            EXPECT_TRUE(afterText) << "a pause without its step before it, on screen " << screens.size();
            afterText = false;
        }
    }
    screens.pop_back();  // after the last Enter: the wipe
    EXPECT_EQ(screens.size(), pictures.size());
    for (std::size_t k = 0; k < screens.size() && k < pictures.size(); ++k) screens[k].pixels = pictures[k];
    return screens;
}

// The rows of a picture from `from` to the bottom.
std::vector<uint8_t> RowsFrom(const std::vector<uint8_t>& pixels, int from) {
    const int w = GetMaxX() + 1;
    return {pixels.begin() + static_cast<long>(from) * w, pixels.end()};
}

// The picture of the footer alone.
std::vector<uint8_t> FooterAlone(const char* adapter) {
    StartHeadless(adapter);
    BeginPage(4);
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    SetColor(TextColor);
    OutTextXY(5, GetMaxY() - 5, "Press <Enter> to continue:");
    return headless::Screen()->pixels;
}

// Whether a text's box holds ink of the picture.
bool Inked(const std::vector<uint8_t>& pixels, const TraceEvent& e) {
    const int w = GetMaxX() + 1;
    for (int y = std::max(e.top, 0); y < std::min(e.top + e.textH, GetMaxY() + 1); ++y)
        for (int x = std::max(e.left, 0); x < std::min(e.left + e.textW, w); ++x)
            if (pixels[static_cast<std::size_t>(y) * w + x] != 0) return true;
    return false;
}

class ShortScreenPage : public ::testing::TestWithParam<const char*> {};

// A page of more lines than the screen holds goes on on the next screen:
// each screen ends with the footer alone in the footer's band and starts its
// first line where the page's first line stands, every later line moved up
// by the same amount; every line is drawn once, in order, with its ink, and
// each pause runs after its line, on that line's screen.
TEST_P(ShortScreenPage, ContinuesOnTheNextScreenMovedUp) {
    const std::vector<Screen> screens = ShowOnScreens(GetParam(), [] {
        for (int i = 1; i <= 30; ++i) {
            ProseLine("Line " + std::to_string(i) + ".");
            Pause(100);
        }
    });
    const std::vector<uint8_t> footer = FooterAlone(GetParam());
    const int band = FooterBand;
    SetTextStyle(TriplexFont, HorizDir, 4);
    MeasureLineHeight("W");
    ASSERT_GE(screens.size(), 3u);
    int next = 1;
    for (std::size_t k = 0; k < screens.size(); ++k) {
        SCOPED_TRACE("screen " + std::to_string(k + 1));
        const Screen& screen = screens[k];
        ASSERT_FALSE(screen.texts.empty());
        for (std::size_t i = 0; i < screen.texts.size(); ++i) {
            const TraceEvent& e = screen.texts[i];
            EXPECT_EQ(e.text, "Line " + std::to_string(next++) + ".");
            EXPECT_EQ(e.x, 5) << "x unchanged";
            EXPECT_EQ(e.y, 5 + static_cast<int>(i) * LineHeight) << e.text;
            EXPECT_TRUE(Inked(screen.pixels, e)) << e.text << " has no ink";
        }
        EXPECT_EQ(RowsFrom(screen.pixels, band), RowsFrom(footer, band)) << "the footer's band holds the footer alone";
    }
    EXPECT_EQ(next, 31);
}

// What must be read together moves to the next screen together: a sentence
// that runs on over lines, or a line that introduces a row of items or a
// drawing, goes with what it runs into when that does not fit; a line that
// ends its sentence stays. A row drawn after a lower row that did not fit,
// higher up, stays on the first screen.
TEST_P(ShortScreenPage, KeepsSentencesAndRowsWhole) {
    const struct {
        const char* line;
        const char* then;  // a prose line, a row of items (with a "/"), or "a square"
        bool lineStays;
    } cases[] = {
        {"First make each number an", "improper fraction.", false},
        {"Two is just \"two divided by one\",", "so we have,", false},
        {"We start with the following problem.", "Why not?", true},
        {"We also know that", "2/3 = 1", false},
        {"Here are some examples:", "3 X 2/7 = 6/7", false},
        {"And we multiply the fractions.", "1 + 1/3", true},
        {"I start with this much:", "a square", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.then);
        const bool items = std::strchr(c.then, '/') != nullptr;
        const bool square = std::string(c.then) == "a square";
        int lineY = 0;
        const std::vector<Screen> screens = ShowOnScreens(GetParam(), [&] {
            // What follows reaches one row into the footer's band.
            const int next = items    ? FooterBand - (LineHeight + 2 + TextHeight("3")) + 1
                             : square ? FooterBand - LineHeight
                                      : FooterBand - TextHeight("A") + 1;
            lineY = next - LineHeight;
            TextCursor.y = 5;
            ProseLine("The line above.");
            TextCursor.y = lineY;
            ProseLine(c.line);
            if (items) {
                ExprCursor = {20, next};
                DrawItems(c.then);
            } else if (square) {
                StartWholeItem(next, next + LineHeight);
                Rectangle(200, next, 200 + LineHeight, next + LineHeight);
                EndWholeItem();
            } else {
                ProseLine(c.then);
            }
            // Drawn last, higher up: it comes on the second screen, after
            // what it follows, and stands above it as on the page.
            TextCursor.y = 5 + LineHeight;
            ProseLine("Higher up.");
        });
        ASSERT_EQ(screens.size(), 2u);
        std::vector<std::string> first, second;
        for (const TraceEvent& e : screens[0].texts) first.push_back(e.text);
        for (const TraceEvent& e : screens[1].texts) second.push_back(e.text);
        EXPECT_EQ(first.front(), "The line above.");
        EXPECT_EQ(second.back(), "Higher up.");
        EXPECT_EQ(std::count(first.begin(), first.end(), c.line), c.lineStays ? 1 : 0);
        EXPECT_EQ(std::count(second.begin(), second.end(), c.line), c.lineStays ? 0 : 1);
        EXPECT_EQ(screens[1].texts.back().y, 5) << "the second screen's highest row starts at the top";
        for (const TraceEvent& e : screens[1].texts)
            EXPECT_GE(e.y, screens[1].texts.back().y) << e.text << " stands above the row drawn higher up";
        if (square) {
            EXPECT_EQ(second.front(), c.line);
        }
        for (const Screen& screen : screens)
            for (const TraceEvent& e : screen.texts) EXPECT_TRUE(Inked(screen.pixels, e)) << e.text;
    }
}

// The texts of a screen at one height, in the order drawn.
std::vector<std::string> TextsAt(const Screen& screen, int y) {
    std::vector<std::string> out;
    for (const TraceEvent& e : screen.texts)
        if (e.y == y) out.push_back(e.text);
    return out;
}

// A row that the page goes on with after prose that only the next screen
// holds: the next screen shows it again at the top, as far as it was drawn,
// then the prose, then the rest of the row on it; the first screen shows
// nothing drawn after that prose.
TEST_P(ShortScreenPage, ARowGoingOnOnTheNextScreenIsShownThereAgainFirst) {
    int row = 0;
    const std::vector<Screen> screens = ShowOnScreens(GetParam(), [&] {
        ProseLine("Let's solve:");
        row = StartRow(5 + 2 * LineHeight);
        DrawItems("1/2 + 1/4 =");
        Pause(100);
        TextCursor.y = FooterBand - TextHeight("A") + 1;  // one row into the footer's band
        ProseLine("And then we add.");
        Pause(100);
        DrawItems("3/4");
    });
    ASSERT_EQ(screens.size(), 2u);
    std::vector<std::string> first, second;
    for (const TraceEvent& e : screens[0].texts) first.push_back(e.text);
    for (const TraceEvent& e : screens[1].texts) second.push_back(e.text);
    EXPECT_EQ(first, (std::vector<std::string>{"Let's solve:", "1", "2", "+", "1", "4", "="}));
    EXPECT_EQ(second, (std::vector<std::string>{"1", "2", "+", "1", "4", "=", "And then we add.", "3", "4"}));
    EXPECT_EQ(screens[1].texts.front().y, 5) << "the row shown again stands at the top";
    EXPECT_EQ(TextsAt(screens[1], 5), (std::vector<std::string>{"1", "1", "3"})) << "the numerators, on one row";
    const TraceEvent& prose = screens[1].texts[6];
    EXPECT_GT(prose.y, screens[1].texts[1].y) << "the prose under the row";
    EXPECT_LT(prose.y + TextHeight("A"), FooterBand) << "the prose moved up with it";
}

// A working whose rows go on under its "=" column: where it fits whole on
// the next screen it moves there whole; where it does not, the next screen
// shows its first row again above the rows that follow there.
TEST_P(ShortScreenPage, AWorkingMovesWholeOrShowsItsFirstRowAgain) {
    for (const int rows : {3, 12}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        const std::vector<Screen> screens = ShowOnScreens(GetParam(), [&] {
            ProseLine("Here are more examples:");
            int row = StartRow(5 + 2 * LineHeight);
            DrawItems("1/3 + 1/6 = 1/2");
            row = StartRow(FooterBand - 4 * LineHeight);
            DrawItems("2 1/2 - 5/6");
            const int equalsX = ExprCursor.x;
            DrawItems("= 6/6");
            for (int i = 1; i < rows; ++i) row = NextRowAtColumn(row, equalsX, "= " + std::to_string(i) + "/6");
        });
        ASSERT_GE(screens.size(), 2u);
        const std::vector<std::string> top = TextsAt(screens[1], 5);
        if (rows == 3) {
            ASSERT_EQ(screens.size(), 2u);
            EXPECT_EQ(TextsAt(screens[0], 5 + 2 * LineHeight), (std::vector<std::string>{"1", "1", "1"}));
            EXPECT_EQ(screens[0].texts.size(), 1u + 8u) << "the first example alone stays";
            EXPECT_EQ(top, (std::vector<std::string>{"1", "5", "6"})) << "the working from its first row";
            EXPECT_EQ(screens[1].texts.size(), 9u + 2u * 3u);
        } else {
            for (std::size_t k = 1; k < screens.size(); ++k) {
                SCOPED_TRACE("screen " + std::to_string(k + 1));
                EXPECT_EQ(TextsAt(screens[k], 5), (std::vector<std::string>{"1", "5", "6"}))
                    << "the working's first row, again at the top";
                EXPECT_EQ(screens[k].texts[0].text, "2") << "its whole number first";
            }
        }
    }
}

// On a screen tall enough for the page, ShowPage draws what the page's
// procedure alone draws, with the same pauses.
TEST(ShowPage, OnATallScreenDrawsThePageAsItsProcedureAlone) {
    const auto body = [] {
        ProseLine("If I have one and one-third bars of");
        Pause(100);
        ExprCursor = {20, 5 + 3 * LineHeight};
        DrawItems("1 1/3 - 2/3 =");
        Pause(100);
    };
    std::vector<std::string> alone, shown;
    for (bool viaShowPage : {false, true}) {
        StartHeadless("vga");
        pageBody = body;
        headless::PushKeys("\r");
        if (viaShowPage) ShowPage(TestPage);
        else TestPage();
        std::vector<std::string>& out = viaShowPage ? shown : alone;
        for (const headless::Recorded& r : headless::Record()) {
            if (r.event.kind == TraceEvent::Key) break;  // the wipe's style is drawn at random
            out.push_back(std::to_string(r.event.kind) + " " + r.event.text + " " + std::to_string(r.event.x) + "," +
                          std::to_string(r.event.y) + " " + std::to_string(r.event.x1) + "," + std::to_string(r.event.y1));
        }
    }
    EXPECT_EQ(shown, alone);
}

// A page is drawn once to measure it and once per screen, each run drawing
// the same: one that draws a random number while it is measured stops at
// once, saying why, instead of showing screens split for another page.
TEST(ShowPageDeathTest, APageDrawingARandomNumberWhileMeasuredAborts) {
#ifndef LESSONKIT_CHECKS
    GTEST_SKIP() << "built without LESSONKIT_CHECKS";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StartHeadless("cga");
            pageBody = [] { ProseLine("Line " + std::to_string(Random(10)) + "."); };
            headless::PushKeys("\r");
            ShowPage(TestPage);
        },
        "a page drew a random number while it was measured");
    // Drawn before the page, the same number is no fault.
    StartHeadless("cga");
    const int drawn = Random(10);
    pageBody = [drawn] { ProseLine("Line " + std::to_string(drawn) + "."); };
    headless::PushKeys("\r");
    ShowPage(TestPage);
    EXPECT_EQ(Texts().front().text, "Line " + std::to_string(drawn) + ".");
}

// A test that ends inside a page (its keys ran out at the first of two
// screens' footers) leaves nothing to the next: after ResetLessonkit a page
// drawn by its procedure alone shows every line where it is written and runs
// every pause.
TEST(ShowPage, ResetLessonkitForgetsAPageCutOffAtAFooter) {
    StartHeadless("cga");
    pageBody = [] {
        for (int i = 1; i <= 30; ++i) ProseLine("Line " + std::to_string(i) + ".");
    };
    EXPECT_THROW(ShowPage(TestPage), headless::OutOfKeys);

    StartHeadless("cga");
    pageBody = [] {
        ProseLine("First.");
        Pause(100);
        ProseLine("Second.");
    };
    headless::PushKeys("\r");
    TestPage();
    std::vector<std::string> drawn;
    for (const TraceEvent& e : Texts()) drawn.push_back(e.text + " at " + std::to_string(e.y));
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], "First. at 5");
    EXPECT_EQ(drawn[1], "Second. at " + std::to_string(5 + LineHeight));
    EXPECT_EQ(Events(TraceEvent::Pause).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ShortScreens, ShortScreenPage, ::testing::Values("cga", "cga4"), AdapterName);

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
    EXPECT_EQ(footer.x, 5);
    EXPECT_EQ(footer.y, maxY - 5);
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

INSTANTIATE_TEST_SUITE_P(Screens, Footer, ::testing::Values("vga", "cga4", "cga"), AdapterName);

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
