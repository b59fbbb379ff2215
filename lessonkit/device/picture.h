// picture.h - the palette picture scaled onto a backend's pixel buffer, only
// where it changed. Shared by the backends that show it in true colour.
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

// Fills the target outside `place` with one pixel value (the black around
// the picture).
void FillAround(const PixelTarget& target, const Placement& place, uint32_t value);

}  // namespace device
