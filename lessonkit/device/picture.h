// picture.h - the palette picture scaled onto a backend's pixel buffer, only
// where it changed. Shared by the backends that show it in true colour.
//
// Two ways to scale: by nearest neighbour (DrawScaled: every target pixel a
// picture pixel's colour, which is exact at a whole multiple and uneven
// between: at 2.25 one picture pixel is 2 target pixels wide, the next 3),
// and smoothly (DrawSmooth: the picture enlarged by the largest whole
// number that fits, each pixel a k x k block, then each target pixel the
// average of what it covers of that, so that a stroke keeps its width and
// only its edge is blended; a screen smaller than the picture averages the
// several picture pixels under each of its own, so no row or column is ever
// dropped).
#pragma once

#include <cstdint>

#include "device/device.h"
#include "device/fit.h"

namespace device {

// A backend's pixel buffer (a window surface, a canvas's image data).
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;          // bytes from one row to the next
    int bytesPerPixel = 4;  // 2, 3 or 4
    int width = 0, height = 0;
};

// Draws the part `part` (framebuffer pixels, clipped to it) of the picture
// onto `target` at `place`, scaled by nearest neighbour: target pixel
// (place.x + i, place.y + j) shows framebuffer pixel (i * w / place.w,
// j * h / place.h) sampled at its centre. `colors` holds the 16 palette
// entries as pixel values in the target's format. Only target pixels that
// show a framebuffer pixel of `part` are written; returns the target
// rectangle written (empty when nothing was).
Rect DrawScaled(const Framebuffer& fb, const uint32_t colors[16], Rect part, const Placement& place,
                const PixelTarget& target);

// How a true-colour pixel is packed: each 8-bit channel shifted right by its
// loss and left by its shift, with `alpha` or-ed in (0xRRGGBB by default).
struct PixelFormat {
    int rShift = 16, gShift = 8, bShift = 0;
    int rLoss = 0, gLoss = 0, bLoss = 0;
    uint32_t alpha = 0;
};

// Draws the part `part` of the picture onto `target` at `place`, smoothly as
// above, in the colours of the framebuffer's palette packed as `format`. Only
// target pixels that cover a framebuffer pixel of `part` are written;
// returns the target rectangle written (empty when nothing was).
Rect DrawSmooth(const Framebuffer& fb, Rect part, const Placement& place, const PixelTarget& target,
                const PixelFormat& format);

// Fills the target outside `place` with one pixel value (the black around
// the picture).
void FillAround(const PixelTarget& target, const Placement& place, uint32_t value);

}  // namespace device
