// fit.h - where a 4:3 picture goes on a screen or window of any shape.
#pragma once

#include <cstdint>

namespace device {

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle that fits in `outW` x `outH`, centred.
inline Placement Fit43(int outW, int outH) {
    int w = outW, h = outH;
    if (int64_t(outW) * 3 > int64_t(outH) * 4) {
        w = int(int64_t(outH) * 4 / 3);
    } else {
        h = int(int64_t(outW) * 3 / 4);
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// The framebuffer pixel that the point (x, y) of the screen or window shows,
// for a `fbW` x `fbH` picture shown at `place` (scaled as DrawScaled in
// picture.h does: the target pixel's centre picks the source pixel); false
// when the point lies outside the picture, on the black around it.
inline bool PicturePixelAt(const Placement& place, int fbW, int fbH, double x, double y, int& px, int& py) {
    if (place.w <= 0 || place.h <= 0 || fbW <= 0 || fbH <= 0) return false;
    const double dx = x - place.x, dy = y - place.y;
    if (dx < 0 || dy < 0 || dx >= place.w || dy >= place.h) return false;
    const int64_t i = int64_t(dx), j = int64_t(dy);
    px = int((2 * i + 1) * fbW / (int64_t(2) * place.w));
    py = int((2 * j + 1) * fbH / (int64_t(2) * place.h));
    return true;
}

}  // namespace device
