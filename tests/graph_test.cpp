// The graphics library: detection and modes, registration failures, and the
// exact pixels of bars, rectangles and lines, clipped at the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

#include "test_support.h"

namespace {

// Both corners are included: Box(10, 20, 13, 22) holds 4 columns by 3 rows, 12 pixels. The corners
// must come in ascending order; swapped ones give an empty set.
std::set<std::pair<int, int>> Box(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> box;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) box.insert({x, y});
    return box;
}

// Besides size and colour count, this checks that each mode fills a 4:3 display. A 640 by 480 mode
// therefore needs a pixelAspect of 1, and a 320 by 200 one would need 5/6.
TEST(Graph, EveryAdapterSelectsItsModeAndColours) {
    for (const AdapterCase& c : AllAdapters()) {
        StartHeadless(c.setting);
        EXPECT_EQ(GetMaxX(), c.width - 1) << c.setting;
        EXPECT_EQ(GetMaxY(), c.height - 1) << c.setting;
        EXPECT_EQ(GetMaxColor(), c.colors - 1) << c.setting;
        const device::Framebuffer* fb = headless::Screen();
        // An ASSERT rather than an EXPECT, since the next line dereferences the pointer.
        ASSERT_NE(fb, nullptr);
        EXPECT_NEAR(fb->pixelAspect * c.width / c.height, 4.0 / 3.0, 1e-9) << c.setting;
    }
}

TEST(Graph, DesktopDetectionFindsVga) {
    StartHeadless("");
    // The getters return the highest valid value, not a count: 639, 479 and 15 mean 640 columns,
    // 480 rows and 16 colours.
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 479);
    EXPECT_EQ(GetMaxColor(), 15);
    const device::Framebuffer* fb = headless::Screen();
    EXPECT_EQ(fb->palette[12], 0xFF5555u);  // light red
    EXPECT_EQ(fb->palette[13], 0xFF55FFu);  // light magenta
    StartHeadless("att");
    // The screen is fetched again after the restart instead of going through fb, which was
    // obtained for the previous one.
    EXPECT_EQ(headless::Screen()->palette[1], 0xFFFFFFu);  // two colours: white on black
}

// On a screen too small for VGA's text to stay legible, detection picks the
// adapter that fits it; one asked for by name is kept on any screen.
TEST(Graph, DetectionFitsTheAdapterToASmallScreen) {
    struct Case {
        int screenW, screenH;
        const char* setting;
        int maxX, maxY;
    } const cases[] = {
        {0, 0, "", 639, 479},        // no screen to fit (a browser page)
        {1920, 1080, "", 639, 479},
        {640, 480, "", 639, 479},
        {480, 360, "", 639, 479},    // VGA at three quarters
        {479, 359, "", 319, 199},    // just under: the four-colour CGA
        {400, 300, "", 319, 199},
        {320, 200, "", 319, 199},
        {320, 200, "vga", 639, 479},  // asked for
    };
    for (const Case& c : cases) {
        StartHeadless(c.setting, c.screenW, c.screenH);
        EXPECT_EQ(GetMaxX(), c.maxX) << c.screenW << "x" << c.screenH << " " << c.setting;
        EXPECT_EQ(GetMaxY(), c.maxY) << c.screenW << "x" << c.screenH << " " << c.setting;
    }
}

// Detection failures leave a code and a message that says what went wrong.
TEST(Graph, DetectionFailures) {
    struct Case {
        const char* setting;
        bool display;
        int code;
        const char* inMessage;
    };
    const Case cases[] = {
        {"none", true, grNotDetected, "not detected"},
        {"vga", false, grNotDetected, "not detected"},
        {"", false, grNotDetected, "not detected"},
        {"xga", true, grError, "\"xga\""},
        {"VGAA", true, grError, "cga, cga4, ega, vga, herc, att, pc3270, none"},  // any case, but no typo
    };
    for (const Case& c : cases) {
        ResetLessonkit();
        headless::SetDisplayAvailable(c.display);
        setenv("LESSONKIT_ADAPTER", c.setting, 1);
        RegisterDriver(EgaVgaDriver);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        const int code = GraphResult();
        EXPECT_EQ(code, c.code) << c.setting;
        EXPECT_NE(GraphErrorMsg(code).find(c.inMessage), std::string::npos) << GraphErrorMsg(code);
        EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
        EXPECT_FALSE(GraphicsActive());
        EXPECT_EQ(headless::Screen(), nullptr) << "no display opened for " << c.setting;
    }
}

TEST(Graph, EveryCodeHasAMessage) {
    std::set<std::string> messages;
    // Codes count downwards from grOk, so grInvalidFontNum has to remain the lowest one for this
    // loop to reach them all.
    for (int code = grOk; code >= grInvalidFontNum; --code) {
        const std::string message = GraphErrorMsg(code);
        EXPECT_FALSE(message.empty());
        messages.insert(message);
    }
    // The set drops duplicates, so two codes sharing a text would leave 14 entries. Adding a code
    // means changing both the loop's end and this count.
    EXPECT_EQ(messages.size(), 15u) << "each code has its own text";
}

TEST(Graph, CorruptItemsAreRefused) {
    ResetLessonkit();
    // The length is passed explicitly so that zero bytes inside the font data do not end the copy
    // early.
    std::string font(reinterpret_cast<const char*>(TriplexFontData.data), TriplexFontData.size);
    const std::string truncated = font.substr(0, font.size() / 2);
    std::string badHeader = font;
    badHeader[3] = 'X';
    for (const std::string& image : {truncated, badHeader, std::string()}) {
        // The item only points into the string's bytes, so the string has to stay alive while the
        // item is in use.
        const EmbeddedItem item{reinterpret_cast<const unsigned char*>(image.data()), image.size()};
        EXPECT_LT(RegisterFont(item), 0);
        const std::string message = GraphErrorMsg(GraphResult());
        EXPECT_NE(message.find("font"), std::string::npos) << message;
    }
    const std::string driver = "lessonkit-driver 1\nname EGAVGA\nmode 1 VGAHi 640 480 16\n";  // no "end"
    const EmbeddedItem item{reinterpret_cast<const unsigned char*>(driver.data()), driver.size()};
    EXPECT_LT(RegisterDriver(item), 0);
    // The driver case expects one exact code, while the font cases above accept any failure whose
    // message mentions a font.
    EXPECT_EQ(GraphResult(), grInvalidDriver);
}

// Bars fill both corners in either order; rectangles and lines include their
// ends; nothing is written outside the screen.
TEST(Graph, PrimitivesCoverExactlyTheirPixels) {
    struct Case {
        const char* name;
        void (*draw)();
        std::set<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"bar", [] { Bar(10, 20, 13, 22); }, Box(10, 20, 13, 22)},
        {"bar, corners swapped", [] { Bar(13, 22, 10, 20); }, Box(10, 20, 13, 22)},
        {"one-pixel bar", [] { Bar(5, 5, 5, 5); }, Box(5, 5, 5, 5)},
        {"bar over the top left edge", [] { Bar(-5, -5, 1, 2); }, Box(0, 0, 1, 2)},
        {"bar over the bottom right edge", [] { Bar(638, 478, 700, 900); }, Box(638, 478, 639, 479)},
        {"bar off screen", [] { Bar(-50, -50, -1, -1); }, {}},
        {"horizontal line", [] { MoveTo(3, 4); LineTo(7, 4); }, Box(3, 4, 7, 4)},
        {"vertical line, upward", [] { MoveTo(9, 8); LineTo(9, 2); }, Box(9, 2, 9, 8)},
        {"diagonal line", [] { MoveTo(0, 0); LineTo(3, 3); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"line off the left edge", [] { MoveTo(-3, 1); LineTo(2, 1); }, Box(0, 1, 2, 1)},
        {"far-away line across the screen", [] { Line(-1000000, 7, 1000000, 7); }, Box(0, 7, 639, 7)},
        {"rectangle",
         [] { Rectangle(2, 3, 5, 6); },
         [] {
             auto r = Box(2, 3, 5, 6);
             for (auto p : Box(3, 4, 4, 5)) r.erase(p);
             return r;
         }()},
    };
    for (const Case& c : cases) {
        StartHeadless("vga");
        SetColor(15);
        SetFillStyle(SolidFill, 15);
        c.draw();
        EXPECT_EQ(LitPixels(), c.expected) << c.name;
    }
}

TEST(Graph, DrawingCallsAreRecordedWithTheirState) {
    StartHeadless("vga");
    SetColor(12);
    SetFillStyle(SolidFill, 3);
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    Bar(1, 2, 3, 4);
    OutTextXY(5, 474, "Hi");
    const auto& record = headless::Record();
    ASSERT_EQ(record.size(), 2u);
    const device::TraceEvent& bar = record[0].event;
    EXPECT_EQ(bar.kind, device::TraceEvent::Bar);
    EXPECT_EQ(bar.fillColor, 3);
    const device::TraceEvent& text = record[1].event;
    EXPECT_EQ(text.kind, device::TraceEvent::Text);
    EXPECT_EQ(text.text, "Hi");
    EXPECT_EQ(text.color, 12);
    EXPECT_EQ(text.font, SmallFont);
    EXPECT_EQ(text.justV, BottomText);
    EXPECT_EQ(text.textW, TextWidth("Hi"));
    EXPECT_EQ(text.top, 474 - TextHeight("Hi") + 1) << "bottom-justified box ends on the given row";
}

// Text lies in its measured box for every justification the lessons use:
// capitals and digits stand on the box's last row, and only descenders and
// the feet of brackets hang below it, by less than half the box.
TEST(Graph, TextInkStaysInItsJustifiedBox) {
    const int justifications[][2] = {{LeftText, TopText}, {CenterText, CenterText}, {LeftText, BottomText}};
    for (const auto& j : justifications)
        for (const std::string text : {"TESSALY 8 Ph.D.", "Tessaly (Level 8) gjpqy"}) {
            SCOPED_TRACE(text + " justified " + std::to_string(j[0]) + "," + std::to_string(j[1]));
            StartHeadless("vga");
            SetColor(15);
            SetTextStyle(TriplexFont, HorizDir, 4);
            SetTextJustify(j[0], j[1]);
            OutTextXY(320, 240, text);
            const device::TraceEvent e = TextEvent(text);
            const int w = TextWidth(text), h = TextHeight(text);
            const bool descends = text.find('g') != std::string::npos;
            int top = 1 << 30, bottom = -1;
            for (auto [x, y] : LitPixels()) {
                EXPECT_GE(x, e.left);
                EXPECT_LT(x, e.left + w);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            EXPECT_GE(top, e.top);
            EXPECT_LE(top, e.top + h / 4) << "a small margin above the capitals";
            if (descends) {
                EXPECT_GT(bottom, e.top + h - 1);
                EXPECT_LT(bottom, e.top + h - 1 + h / 2);
            } else {
                EXPECT_EQ(bottom, e.top + h - 1) << "capitals and digits stand on the box's last row";
            }
            if (j[0] == CenterText) { EXPECT_EQ(e.left, 320 - w / 2); }
            if (j[1] == CenterText) { EXPECT_EQ(e.top, 240 - h / 2); }
        }
}

// The clip rectangle: no pixel is drawn outside it, whatever the call; an
// empty one draws and records nothing; the origin moves what is drawn and
// where it is recorded. TextInkRows gives the rows a text's ink covers.
TEST(Graph, ClipRectAndOriginPlaceAndBoundWhatIsDrawn) {
    const int band = 400;
    const struct {
        const char* name;
        std::function<void()> draw;  // reaches from row 380 to row 420 (text: its ink)
    } items[] = {
        {"text with descenders", [] { OutTextXY(10, 380, "Hgy"); }},
        {"bar", [] { Bar(10, 380, 50, 420); }},
        {"rectangle", [] { Rectangle(10, 380, 50, 420); }},
        {"line", [] { Line(10, 380, 50, 420); }},
        {"pixel", [] { PutPixel(10, 420, 15); }},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        const auto run = [&](int clipBottom, int dy) {
            StartHeadless("vga");
            SetColor(15);
            SetFillStyle(SolidFill, 15);
            SetTextStyle(TriplexFont, HorizDir, 4);
            SetTextJustify(LeftText, TopText);
            SetClipRect(0, 0, GetMaxX(), clipBottom);
            SetOrigin(0, dy);
            item.draw();
            return LitPixels();
        };
        const std::set<std::pair<int, int>> whole = run(1 << 20, 0);
        ASSERT_FALSE(whole.empty());
        int lowest = -1;
        for (auto [x, y] : whole) lowest = std::max(lowest, y);

        // Clipped at the band: exactly the pixels above it.
        std::set<std::pair<int, int>> above;
        for (auto p : whole)
            if (p.second < band) above.insert(p);
        EXPECT_EQ(run(band - 1, 0), above);
        const size_t calls = std::string(item.name) == "pixel" ? 0u : 1u;  // a pixel is not recorded
        EXPECT_EQ(headless::Record().size(), calls) << "a clipped call is recorded as made";

        // Moved up by 100 rows: the same pixels 100 rows higher, recorded there.
        std::set<std::pair<int, int>> moved;
        for (auto [x, y] : whole) moved.insert({x, y - 100});
        EXPECT_EQ(run(1 << 20, -100), moved);
        if (!headless::Record().empty() && headless::Record()[0].event.kind != device::TraceEvent::Text) {
            EXPECT_EQ(std::max(headless::Record()[0].event.y1, headless::Record()[0].event.y2), lowest - 100);
        }

        // An empty clip: nothing drawn, nothing recorded.
        EXPECT_TRUE(run(-1, 0).empty());
        EXPECT_TRUE(headless::Record().empty());
    }

    // The ink rows of a text, as drawn.
    for (int vert : {int(TopText), int(CenterText), int(BottomText)}) {
        StartHeadless("vga");
        SetColor(15);
        SetTextStyle(TriplexFont, HorizDir, 4);
        SetTextJustify(LeftText, vert);
        OutTextXY(10, 200, "Hgy");
        int top = 1 << 30, bottom = -1;
        for (auto [x, y] : LitPixels()) top = std::min(top, y), bottom = std::max(bottom, y);
        int inkTop = 0, inkBottom = 0;
        TextInkRows(200, "Hgy", inkTop, inkBottom);
        EXPECT_EQ(inkTop, top) << "justified " << vert;
        EXPECT_EQ(inkBottom, bottom) << "justified " << vert;
    }
}

}  // namespace

namespace {

// What a frame sends: the rectangle of pixels the drawing calls since the last
// frame wrote, cut to the screen; a call that writes nothing adds nothing.
TEST(Graph, DrawingMarksExactlyThePixelsItChanged) {
    struct Case {
        const char* name;
        void (*draw)();
        // All four edges are inclusive, and a default Rect stands for nothing changed.
        device::Rect changed;
    };
    // Marking follows what is written, not its colour, so the strip filled with colour 0 counts as
    // changed. Two separate bars give one rectangle spanning the gap between them, and a line's
    // ends are sorted into left and right.
    const Case cases[] = {
        {"a bar", [] { Bar(10, 20, 30, 40); }, {10, 20, 30, 40}},
        {"a bar given corners the other way", [] { Bar(30, 40, 10, 20); }, {10, 20, 30, 40}},
        {"a bar over the edge, cut to the screen", [] { Bar(-5, 470, 3, 500); }, {0, 470, 3, 479}},
        {"a bar wholly off the screen", [] { Bar(700, 10, 800, 20); }, {}},
        {"a line", [] { Line(100, 5, 90, 50); }, {90, 5, 100, 50}},
        {"a rectangle", [] { Rectangle(1, 2, 3, 4); }, {1, 2, 3, 4}},
        {"a pixel off the screen", [] { PutPixel(-1, 0, 3); }, {}},
        {"two bars: one rectangle over both", [] { Bar(0, 0, 1, 1); Bar(50, 60, 51, 61); }, {0, 0, 51, 61}},
        // One wipe strip: the full width, ten rows.
        {"a wipe strip", [] { SetFillStyle(SolidFill, 0); Bar(0, 99, 639, 109); }, {0, 99, 639, 109}},
    };
    for (const Case& c : cases) {
        StartHeadless("vga");
        const device::Framebuffer* fb = headless::Screen();
        EXPECT_EQ(fb->changed.right, 639) << "a new screen is changed all over";
        EXPECT_EQ(fb->changed.bottom, 479);
        // Without this reset the whole-screen mark of a new screen would swallow whatever the case
        // draws. The field can be assigned although fb points to const.
        fb->changed = device::Rect{};  // shown
        c.draw();
        // Emptiness is compared first, and the edges only when there is a rectangle to compare.
        EXPECT_EQ(fb->changed.Empty(), c.changed.Empty()) << c.name;
        if (c.changed.Empty()) continue;
        EXPECT_EQ(fb->changed.left, c.changed.left) << c.name;
        EXPECT_EQ(fb->changed.top, c.changed.top) << c.name;
        EXPECT_EQ(fb->changed.right, c.changed.right) << c.name;
        EXPECT_EQ(fb->changed.bottom, c.changed.bottom) << c.name;
    }
}

TEST(Graph, TextMarksItsInkInsideItsBox) {
    StartHeadless("vga");
    const device::Framebuffer* fb = headless::Screen();
    fb->changed = device::Rect{};
    SetTextStyle(TriplexFont, HorizDir, 4);
    SetTextJustify(LeftText, TopText);
    OutTextXY(100, 200, "Fraction");
    // A copy, so the checks below all use the rectangle as it stood right after the text was
    // drawn.
    const device::Rect r = fb->changed;
    ASSERT_FALSE(r.Empty());
    EXPECT_GE(r.left, 100);
    EXPECT_GE(r.top, 200);
    // The edges are inclusive, hence the - 1: a width of 80 would allow columns 100 to 179.
    // "Fraction" has no descenders, so its ink must also end within the box's rows.
    EXPECT_LE(r.right, 100 + TextWidth("Fraction") - 1);
    EXPECT_LE(r.bottom, 200 + TextHeight("F") - 1);
    // Every lit pixel lies in it.
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x) {
            if (fb->pixels[size_t(y) * fb->width + x] != 0) {
                // ASSERT stops at the first stray pixel instead of reporting every one of them.
                ASSERT_TRUE(x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) << x << "," << y;
            }
        }
}

}  // namespace
