// picture.cpp - the palette picture scaled onto a pixel buffer (picture.h).
#include "device/picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace device {
namespace {

inline void Store(uint8_t* p, int bpp, uint32_t v) {
    switch (bpp) {
    case 4: std::memcpy(p, &v, 4); break;
    case 2: {
        const uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
        break;
    }
    default:  // 3: the value's low three bytes in memory order
        std::memcpy(p, &v, 3);
        break;
    }
}

// For each of `out` target positions the source position it shows (the
// centre of target pixel i falls in source pixel (2i + 1) * in / (2 out)).
void SourceOf(int in, int out, std::vector<int>& map) {
    map.resize(size_t(out));
    for (int i = 0; i < out; ++i) map[size_t(i)] = int((int64_t(2 * i + 1) * in) / (int64_t(2) * out));
}

// The first and last target positions whose source lies in [lo, hi]; the
// mapping never decreases, so they form one run. False if there is none.
bool TargetRun(const std::vector<int>& map, int lo, int hi, int& first, int& last) {
    const auto a = std::lower_bound(map.begin(), map.end(), lo);
    const auto b = std::upper_bound(map.begin(), map.end(), hi);
    if (a >= b) return false;
    first = int(a - map.begin());
    last = int(b - map.begin()) - 1;
    return true;
}

}  // namespace

Rect DrawScaled(const Framebuffer& fb, const uint32_t colors[16], Rect part, const Placement& place,
                const PixelTarget& t) {
    const size_t need = size_t(fb.width) * size_t(fb.height);
    if (fb.width <= 0 || fb.height <= 0 || fb.pixels.size() < need || !t.pixels) return {};
    part.left = std::max(part.left, 0), part.top = std::max(part.top, 0);
    part.right = std::min(part.right, fb.width - 1), part.bottom = std::min(part.bottom, fb.height - 1);
    // Where the placement lies outside the target it is cut off.
    const int x0 = std::max(place.x, 0), y0 = std::max(place.y, 0);
    const int x1 = std::min(place.x + place.w, t.width) - 1, y1 = std::min(place.y + place.h, t.height) - 1;
    if (part.Empty() || x1 < x0 || y1 < y0) return {};

    static std::vector<int> xs, ys;
    SourceOf(fb.width, place.w, xs);
    SourceOf(fb.height, place.h, ys);
    int first = 0, last = 0, top = 0, bottom = 0;
    if (!TargetRun(xs, part.left, part.right, first, last)) return {};
    if (!TargetRun(ys, part.top, part.bottom, top, bottom)) return {};
    // To target coordinates, cut to the target.
    first = std::max(first + place.x, x0), last = std::min(last + place.x, x1);
    top = std::max(top + place.y, y0), bottom = std::min(bottom + place.y, y1);
    if (last < first || bottom < top) return {};

    const int bpp = t.bytesPerPixel;
    const size_t spanBytes = size_t(last - first + 1) * size_t(bpp);
    int convertedRow = -1;  // the source row the previous target row shows
    uint8_t* previous = nullptr;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* row = t.pixels + size_t(y) * size_t(t.pitch) + size_t(first) * size_t(bpp);
        const int sy = ys[size_t(y - place.y)];
        if (sy == convertedRow) {
            std::memcpy(row, previous, spanBytes);  // a row repeated by the scaling
        } else {
            const uint8_t* src = fb.pixels.data() + size_t(sy) * size_t(fb.width);
            const int* sx = xs.data() + (first - place.x);
            const int n = last - first + 1;
            if (bpp == 4 && place.w == fb.width) {
                // One target pixel per framebuffer pixel across (a canvas of the
                // framebuffer's size): no column map to look up.
                uint32_t* out = reinterpret_cast<uint32_t*>(row);  // 32-bit surfaces align their rows
                const uint8_t* in = src + (first - place.x);
                for (int i = 0; i < n; ++i) out[i] = colors[in[i] & 15];
            } else if (bpp == 4) {
                uint32_t* out = reinterpret_cast<uint32_t*>(row);
                for (int i = 0; i < n; ++i) out[i] = colors[src[sx[i]] & 15];
            } else {
                uint8_t* p = row;
                for (int i = 0; i < n; ++i, p += bpp) Store(p, bpp, colors[src[sx[i]] & 15]);
            }
            convertedRow = sy;
        }
        previous = row;
    }
    return Rect{first, top, last, bottom};
}

void FillAround(const PixelTarget& t, const Placement& place, uint32_t value) {
    if (!t.pixels) return;
    const int x0 = std::clamp(place.x, 0, t.width), x1 = std::clamp(place.x + place.w, 0, t.width);
    const int y0 = std::clamp(place.y, 0, t.height), y1 = std::clamp(place.y + place.h, 0, t.height);
    auto fill = [&](int y, int from, int to) {
        uint8_t* p = t.pixels + size_t(y) * size_t(t.pitch) + size_t(from) * size_t(t.bytesPerPixel);
        for (int x = from; x < to; ++x, p += t.bytesPerPixel) Store(p, t.bytesPerPixel, value);
    };
    for (int y = 0; y < t.height; ++y) {
        if (y < y0 || y >= y1) {
            fill(y, 0, t.width);
        } else {
            fill(y, 0, x0);
            fill(y, x1, t.width);
        }
    }
}

}  // namespace device
