// The palette picture scaled onto a true-colour pixel buffer: only the part
// that changed is written, each target pixel shows the framebuffer pixel under
// its centre, and nothing outside the picture's place is touched.
#include "device/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, kUntouched) {}
    device::PixelTarget Target() {
        return {reinterpret_cast<uint8_t*>(px.data()), w * 4, 4, w, h};
    }
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// A framebuffer whose pixel (x, y) has colour (x + 3 * y) % 16, and colour
// values that name the colour number (0x100 + n).
device::Framebuffer Pattern(int w, int h) {
    device::Framebuffer fb;
    fb.width = w, fb.height = h, fb.colors = 16;
    fb.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fb.pixels[size_t(y) * w + x] = uint8_t((x + 3 * y) % 16);
    return fb;
}
const uint32_t kColors[16] = {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107,
                              0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D, 0x10E, 0x10F};

struct ScaleCase {
    const char* name;
    int fbW, fbH, outW, outH;
    device::Rect part;      // framebuffer pixels changed
    device::Rect expected;  // target pixels written
};

TEST(Picture, OnlyTheChangedPartIsWrittenAndShowsThePixelsUnderItsCentres) {
    const ScaleCase cases[] = {
        // 640x480 on a 5:4 screen: 1280x960 with 32 black rows above and below.
        {"a wipe strip, doubled", 640, 480, 1280, 1024, {0, 100, 639, 109}, {0, 232, 1279, 251}},
        {"one pixel, doubled", 640, 480, 1280, 1024, {5, 7, 5, 7}, {10, 46, 11, 47}},
        {"the whole picture", 640, 480, 1280, 1024, {0, 0, 639, 479}, {0, 32, 1279, 991}},
        {"a part beyond the picture is cut to it", 640, 480, 1280, 1024, {600, 470, 900, 900}, {1200, 972, 1279, 991}},
        // 320x200 (cga4) on 1024x768: 3.2 target pixels a column, 3.84 a row.
        {"an uneven scale", 320, 200, 1024, 768, {10, 10, 19, 19}, {32, 38, 63, 76}},
        // A target of the picture's own width (the browser's canvas): pixel for pixel.
        {"pixel for pixel", 640, 480, 640, 480, {3, 100, 600, 109}, {3, 100, 600, 109}},
        {"pixel for pixel, black above and below", 640, 480, 640, 500, {0, 0, 9, 0}, {0, 10, 9, 10}},
        {"pixel for pixel, black left and right", 640, 480, 700, 480, {5, 7, 9, 7}, {35, 7, 39, 7}},
        // Smaller than the picture: some framebuffer rows show nowhere.
        {"shrunk", 640, 480, 320, 240, {0, 0, 1, 1}, {0, 0, 0, 0}},
    };
    for (const ScaleCase& c : cases) {
        const device::Framebuffer fb = Pattern(c.fbW, c.fbH);
        Canvas canvas(c.outW, c.outH);
        const device::Placement place = device::Fit43(c.outW, c.outH);
        const device::Rect sent = device::DrawScaled(fb, kColors, c.part, place, canvas.Target());
        EXPECT_EQ(sent.left, c.expected.left) << c.name;
        EXPECT_EQ(sent.top, c.expected.top) << c.name;
        EXPECT_EQ(sent.right, c.expected.right) << c.name;
        EXPECT_EQ(sent.bottom, c.expected.bottom) << c.name;
        int wrong = 0, outside = 0;
        for (int y = 0; y < c.outH; ++y) {
            for (int x = 0; x < c.outW; ++x) {
                const bool in = x >= sent.left && x <= sent.right && y >= sent.top && y <= sent.bottom;
                if (!in) {
                    outside += canvas.At(x, y) != kUntouched;
                    continue;
                }
                // The framebuffer pixel under the centre of this target pixel.
                const int sx = int((2.0 * (x - place.x) + 1) * c.fbW / (2.0 * place.w));
                const int sy = int((2.0 * (y - place.y) + 1) * c.fbH / (2.0 * place.h));
                wrong += canvas.At(x, y) != kColors[fb.pixels[size_t(sy) * c.fbW + sx]];
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(outside, 0) << c.name << ": pixels written outside the rectangle sent";
    }
}

TEST(Picture, NothingChangedNothingWritten) {
    const device::Framebuffer fb = Pattern(640, 480);
    Canvas canvas(800, 600);
    const device::Rect sent = device::DrawScaled(fb, kColors, device::Rect{}, device::Fit43(800, 600), canvas.Target());
    EXPECT_TRUE(sent.Empty());
    for (uint32_t v : canvas.px) ASSERT_EQ(v, kUntouched);
}

TEST(Picture, TwoAndThreeBytePixels) {
    device::Framebuffer fb = Pattern(2, 1);  // colours 0 and 1
    const uint32_t colors[16] = {0x112233, 0x445566};
    for (int bpp : {2, 3}) {
        std::vector<uint8_t> out(size_t(4 * bpp) * 3, 0xEE);
        const device::PixelTarget t{out.data(), 4 * bpp, bpp, 4, 3};
        // 2x1 on 4x3: 4x3 fits exactly; columns 0-1 show colour 0, 2-3 colour 1.
        device::DrawScaled(fb, colors, device::Rect{0, 0, 1, 0}, device::Fit43(4, 3), t);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, &out[size_t(y) * 4 * bpp + size_t(x) * bpp], size_t(bpp));
                const uint32_t want = (x < 2 ? colors[0] : colors[1]) & (bpp == 2 ? 0xFFFFu : 0xFFFFFFu);
                EXPECT_EQ(v, want) << bpp << " bytes, pixel " << x << "," << y;
            }
        }
    }
}

}  // namespace

namespace {

TEST(Picture, TheBlackAroundLeavesThePictureAlone) {
    Canvas canvas(1280, 1024);  // 5:4: 32 rows above and below the picture
    const device::Placement place = device::Fit43(1280, 1024);
    device::FillAround(canvas.Target(), place, 0);
    for (int y : {0, 31, 32, 991, 992, 1023}) {
        const bool inside = y >= 32 && y <= 991;
        for (int x : {0, 640, 1279}) EXPECT_EQ(canvas.At(x, y), inside ? kUntouched : 0u) << x << "," << y;
    }
}

}  // namespace

// A tap's point on the screen names the framebuffer pixel that is shown
// there, on every scale, and nothing on the black around the picture.
TEST(Picture, APointOnTheScreenNamesThePixelShownThere) {
    const struct {
        const char* name;
        int fbW, fbH, outW, outH;
    } cases[] = {
        {"doubled, black above and below", 640, 480, 1280, 1024},
        {"an uneven scale (cga4 on 1024x768)", 320, 200, 1024, 768},
        {"a wide window, black at the sides", 640, 350, 1000, 500},
        {"shrunk", 640, 480, 320, 240},
    };
    for (const auto& c : cases) {
        const device::Framebuffer fb = Pattern(c.fbW, c.fbH);
        Canvas canvas(c.outW, c.outH);
        const device::Placement place = device::Fit43(c.outW, c.outH);
        device::DrawScaled(fb, kColors, {0, 0, c.fbW - 1, c.fbH - 1}, place, canvas.Target());
        int wrong = 0, namedOutside = 0;
        for (int y = 0; y < c.outH; ++y) {
            for (int x = 0; x < c.outW; ++x) {
                int px = -1, py = -1;
                // Anywhere inside the target pixel, not only its corner.
                const bool named = device::PicturePixelAt(place, c.fbW, c.fbH, x + 0.7, y + 0.3, px, py);
                if (canvas.At(x, y) == kUntouched) {
                    namedOutside += named;
                    continue;
                }
                wrong += !named || px < 0 || py < 0 || px >= c.fbW || py >= c.fbH ||
                         canvas.At(x, y) != kColors[fb.pixels[size_t(py) * c.fbW + px]];
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(namedOutside, 0) << c.name;
    }
}

// ---- the smooth scaling ----

namespace {

// A black framebuffer with colour 15 (white) and colour 1 (a grey) in the
// palette, the other entries distinct colours.
device::Framebuffer Blank(int w, int h) {
    device::Framebuffer fb;
    fb.width = w, fb.height = h, fb.colors = 16;
    fb.pixels.assign(size_t(w) * h, 0);
    for (int i = 0; i < 16; ++i) fb.palette[i] = uint32_t(i * 0x0F0E0D);
    fb.palette[0] = 0x000000, fb.palette[15] = 0xFFFFFF, fb.palette[1] = 0x808080;
    return fb;
}

device::Rect Whole(const device::Framebuffer& fb) { return {0, 0, fb.width - 1, fb.height - 1}; }

int Red(uint32_t v) { return int(v >> 16 & 255); }

struct SmoothCase {
    const char* name;
    int fbW, fbH, outW, outH;
};

}  // namespace

// A one-pixel stroke in any column keeps its width, as ink, on every scale:
// where the screen is smaller it is averaged into its neighbours, never
// dropped; where larger it is a whole number of pixels wide plus a blended
// edge, the same at every column (by nearest neighbour a 2.25 scale makes
// strokes 2 or 3 pixels wide, and a shrink drops whole columns).
TEST(Picture, SmoothScalingKeepsEveryStrokeAtOneWidth) {
    const SmoothCase cases[] = {
        {"vga on a 320x200 screen", 640, 480, 320, 200},
        {"cga4 on a 320x200 screen", 320, 200, 320, 200},
        {"ega shrunk", 640, 350, 300, 225},
        {"vga on 1920x1080 (2.25)", 640, 480, 1920, 1080},
        {"vga on 1024x768 (1.6)", 640, 480, 1024, 768},
        {"cga on 1280x1024 (2 across, 4.8 down)", 640, 200, 1280, 1024},
    };
    for (const SmoothCase& c : cases) {
        const device::Placement place = device::Fit43(c.outW, c.outH);
        // Across and down on their own: a picture one pixel tall (or wide)
        // onto a row (or column) of the picture's place.
        for (const bool across : {true, false}) {
            const int in = across ? c.fbW : c.fbH, out = across ? place.w : place.h;
            const double scale = double(out) / in;
            // A stroke is whole - 1 full-strength pixels at least (its two
            // edges blended) and reaches over no more than whole + 2.
            const int whole = int(scale);
            for (int at = 0; at < in; ++at) {
                device::Framebuffer fb = Blank(across ? in : 1, across ? 1 : in);
                fb.pixels[size_t(at)] = 15;
                Canvas canvas(across ? out : 1, across ? 1 : out);
                device::DrawSmooth(fb, Whole(fb), device::Placement{0, 0, canvas.w, canvas.h}, canvas.Target(), {});
                double ink = 0;
                int full = 0, inked = 0;
                for (uint32_t v : canvas.px) ink += Red(v) / 255.0, full += Red(v) == 255, inked += Red(v) > 0;
                const char* axis = across ? "column" : "row";
                ASSERT_NEAR(ink, scale, 0.01 + out * 0.5 / 255 / in) << c.name << ", " << axis << " " << at;
                ASSERT_GE(full, whole - 1) << c.name << ", " << axis << " " << at;
                ASSERT_LE(inked, whole + 2) << c.name << ", " << axis << " " << at;
            }
        }
    }
}

// At a whole multiple the smooth picture is the nearest-neighbour one; a
// redraw of a changed part writes what a whole redraw would, and nothing
// outside the rectangle it returns.
TEST(Picture, SmoothScalingOfAPartIsThatOfTheWhole) {
    const SmoothCase cases[] = {
        {"doubled", 640, 480, 1280, 1024},
        {"2.25", 640, 480, 1920, 1080},
        {"shrunk", 640, 480, 320, 200},
    };
    const device::Rect parts[] = {{5, 7, 5, 7}, {0, 100, 639, 109}, {639, 479, 639, 479}, {100, 0, 140, 479}};
    for (const SmoothCase& c : cases) {
        const device::Placement place = device::Fit43(c.outW, c.outH);
        device::Framebuffer before = Pattern(c.fbW, c.fbH), after = Pattern(c.fbW, c.fbH);
        const device::Framebuffer colours = Blank(1, 1);
        std::copy(std::begin(colours.palette), std::end(colours.palette), before.palette);
        std::copy(std::begin(before.palette), std::end(before.palette), after.palette);
        if (std::string(c.name) == "doubled") {
            Canvas smooth(c.outW, c.outH), nearest(c.outW, c.outH);
            device::DrawSmooth(before, Whole(before), place, smooth.Target(), {});
            device::DrawScaled(before, before.palette, Whole(before), place, nearest.Target());
            EXPECT_TRUE(smooth.px == nearest.px) << c.name << ": not the nearest-neighbour picture";
        }
        for (const device::Rect& part : parts) {
            for (int y = part.top; y <= part.bottom; ++y)
                for (int x = part.left; x <= part.right; ++x) after.pixels[size_t(y) * c.fbW + x] ^= 15;
            Canvas redrawn(c.outW, c.outH), whole(c.outW, c.outH);
            device::DrawSmooth(before, Whole(before), place, redrawn.Target(), {});
            const Canvas old = redrawn;
            const device::Rect sent = device::DrawSmooth(after, part, place, redrawn.Target(), {});
            device::DrawSmooth(after, Whole(after), place, whole.Target(), {});
            int wrong = 0, outside = 0;
            for (int y = 0; y < c.outH; ++y) {
                for (int x = 0; x < c.outW; ++x) {
                    wrong += redrawn.At(x, y) != whole.At(x, y);
                    const bool in = x >= sent.left && x <= sent.right && y >= sent.top && y <= sent.bottom;
                    outside += !in && redrawn.At(x, y) != old.At(x, y);
                }
            }
            EXPECT_EQ(wrong, 0) << c.name << ", part " << part.left << "," << part.top;
            EXPECT_EQ(outside, 0) << c.name << ", part " << part.left << "," << part.top;
            after = before;
        }
    }
}

// The blended colours are packed in the target's own format.
TEST(Picture, SmoothScalingPacksItsTargetsFormat) {
    device::Framebuffer fb = Blank(2, 1);
    fb.pixels = {15, 0};  // white beside black
    // 2x1 onto 3 pixels: the middle one is half of each.
    const device::PixelFormat rgb565{11, 5, 0, 3, 2, 3, 0};
    std::vector<uint16_t> out(3, 0xEEEE);
    const device::PixelTarget t{reinterpret_cast<uint8_t*>(out.data()), 6, 2, 3, 1};
    device::DrawSmooth(fb, Whole(fb), device::Placement{0, 0, 3, 1}, t, rgb565);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], uint16_t((128 >> 3) << 11 | (128 >> 2) << 5 | (128 >> 3)));
    EXPECT_EQ(out[2], 0x0000);
    const device::PixelFormat abgr{0, 8, 16, 0, 0, 0, 0xFF000000};
    std::vector<uint32_t> canvas(3, 0);
    const device::PixelTarget c{reinterpret_cast<uint8_t*>(canvas.data()), 12, 4, 3, 1};
    device::DrawSmooth(fb, Whole(fb), device::Placement{0, 0, 3, 1}, c, abgr);
    EXPECT_EQ(canvas[0], 0xFFFFFFFFu);
    EXPECT_EQ(canvas[1], 0xFF808080u);
    EXPECT_EQ(canvas[2], 0xFF000000u);
}
