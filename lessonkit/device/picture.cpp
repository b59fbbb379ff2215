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

// The smooth scaling along one axis, `in` picture pixels onto `out` target
// pixels: for each target pixel the first picture pixel it covers, how many
// it covers, and the share of each (in 256ths, summing to 256). The picture
// is first enlarged k times, k the whole number of target pixels per
// picture pixel (at least 1); a target pixel then covers k * in / out of
// those enlarged pixels (at most one when enlarging, so it blends at most
// two picture pixels and only at an edge).
struct Taps {
    int in = -1, out = -1;
    std::vector<int> first, count;
    std::vector<uint16_t> weights;  // kMaxTaps a target pixel
    static constexpr int kMaxTaps = 8;
    const uint16_t* WeightsOf(int i) const { return weights.data() + size_t(i) * kMaxTaps; }
};

void MakeTaps(int in, int out, Taps& t) {
    if (t.in == in && t.out == out) return;
    t.in = in, t.out = out;
    t.first.assign(size_t(out), 0);
    t.count.assign(size_t(out), 1);
    t.weights.assign(size_t(out) * Taps::kMaxTaps, 0);
    const int64_t k = std::max<int64_t>(1, out / std::max(in, 1));
    // In units of 1 / out of an enlarged pixel: target pixel i covers
    // [i * k * in, (i + 1) * k * in), picture pixel j [j * k * out, (j + 1) * k * out).
    const int64_t span = k * in, cell = k * out;
    for (int i = 0; i < out; ++i) {
        const int64_t lo = int64_t(i) * span, hi = lo + span;
        int j = int(lo / cell);
        const int last = int(std::min<int64_t>((hi - 1) / cell, in - 1));
        // A target pixel that covers more than kMaxTaps picture pixels (a
        // screen under an eighth of the picture) takes the middle ones.
        if (last - j + 1 > Taps::kMaxTaps) j += (last - j + 1 - Taps::kMaxTaps) / 2;
        const int n = std::min(last - j + 1, Taps::kMaxTaps);
        const int64_t from = std::max(lo, int64_t(j) * cell), to = std::min(hi, int64_t(j + n) * cell);
        uint16_t* w = t.weights.data() + size_t(i) * Taps::kMaxTaps;
        int64_t before = 0;
        for (int m = 0; m < n; ++m) {
            const int64_t end = std::min(to, int64_t(j + m + 1) * cell);
            // Rounded shares of the running total, so that they sum to 256.
            const int64_t upTo = ((end - from) * 256 * 2 + (to - from)) / (2 * (to - from));
            w[m] = uint16_t(upTo - before);
            before = upTo;
        }
        t.first[size_t(i)] = j;
        t.count[size_t(i)] = n;
    }
}

// The first and last target pixels whose picture pixels meet [lo, hi].
bool TapRun(const Taps& t, int lo, int hi, int& first, int& last) {
    first = -1;
    for (int i = 0; i < t.out; ++i) {
        const int a = t.first[size_t(i)], b = a + t.count[size_t(i)] - 1;
        if (b < lo) continue;
        if (a > hi) break;
        if (first < 0) first = i;
        last = i;
    }
    return first >= 0;
}

// The changed part cut to the picture, and the target's pixels the placement
// covers (where it lies outside the target it is cut off); false when either
// is empty or the picture is not whole.
bool Clip(const Framebuffer& fb, Rect& part, const Placement& place, const PixelTarget& t, Rect& on) {
    const size_t need = size_t(fb.width) * size_t(fb.height);
    if (fb.width <= 0 || fb.height <= 0 || fb.pixels.size() < need || !t.pixels) return false;
    part.left = std::max(part.left, 0), part.top = std::max(part.top, 0);
    part.right = std::min(part.right, fb.width - 1), part.bottom = std::min(part.bottom, fb.height - 1);
    on = Rect{std::max(place.x, 0), std::max(place.y, 0), std::min(place.x + place.w, t.width) - 1,
              std::min(place.y + place.h, t.height) - 1};
    return !part.Empty() && !on.Empty();
}

inline uint32_t Pack(const PixelFormat& f, uint32_t r, uint32_t g, uint32_t b) {
    return (r >> f.rLoss) << f.rShift | (g >> f.gLoss) << f.gShift | (b >> f.bLoss) << f.bShift | f.alpha;
}

}  // namespace

Rect DrawSmooth(const Framebuffer& fb, Rect part, const Placement& place, const PixelTarget& t,
                const PixelFormat& format) {
    Rect on;
    if (!Clip(fb, part, place, t, on)) return {};
    const int x0 = on.left, y0 = on.top, x1 = on.right, y1 = on.bottom;

    static Taps xs, ys;
    MakeTaps(fb.width, place.w, xs);
    MakeTaps(fb.height, place.h, ys);
    int first = 0, last = 0, top = 0, bottom = 0;
    if (!TapRun(xs, part.left, part.right, first, last)) return {};
    if (!TapRun(ys, part.top, part.bottom, top, bottom)) return {};
    first = std::max(first + place.x, x0), last = std::min(last + place.x, x1);
    top = std::max(top + place.y, y0), bottom = std::min(bottom + place.y, y1);
    if (last < first || bottom < top) return {};

    uint32_t rgb[16][3];
    uint32_t packed[16];
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = fb.palette[i];
        rgb[i][0] = c >> 16 & 255, rgb[i][1] = c >> 8 & 255, rgb[i][2] = c & 255;
        packed[i] = Pack(format, rgb[i][0], rgb[i][1], rgb[i][2]);
    }
    const int bpp = t.bytesPerPixel;
    const size_t spanBytes = size_t(last - first + 1) * size_t(bpp);
    int previousSource = -1;  // the one picture row the previous target row showed whole
    uint8_t* previous = nullptr;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* row = t.pixels + size_t(y) * size_t(t.pitch) + size_t(first) * size_t(bpp);
        const int ty = y - place.y;
        const int sy = ys.first[size_t(ty)], ny = ys.count[size_t(ty)];
        const uint16_t* wy = ys.WeightsOf(ty);
        if (ny == 1 && sy == previousSource) {
            std::memcpy(row, previous, spanBytes);  // a row repeated by the enlargement
            previous = row;
            continue;
        }
        // Picture rows of one colour across the part (most of a lesson's
        // page is background): the target row is that colour.
        const int srcLo = xs.first[size_t(first - place.x)];
        const int srcHi = xs.first[size_t(last - place.x)] + xs.count[size_t(last - place.x)] - 1;
        const uint8_t* band = fb.pixels.data() + size_t(sy) * size_t(fb.width);
        const uint8_t one = band[srcLo] & 15;
        bool uniform = true;
        for (int j = 0; j < ny && uniform; ++j) {
            const uint8_t* r = band + size_t(j) * size_t(fb.width);
            for (int i = srcLo; i <= srcHi && uniform; ++i) uniform = (r[i] & 15) == one;
        }
        if (uniform) {
            uint8_t* p = row;
            if (bpp == 4) {
                std::fill_n(reinterpret_cast<uint32_t*>(row), last - first + 1, packed[one]);
            } else {
                for (int x = first; x <= last; ++x, p += bpp) Store(p, bpp, packed[one]);
            }
            previousSource = ny == 1 ? sy : -1;
            previous = row;
            continue;
        }
        uint8_t* p = row;
        for (int x = first; x <= last; ++x, p += bpp) {
            const int tx = x - place.x;
            const int sx = xs.first[size_t(tx)], nx = xs.count[size_t(tx)];
            const uint8_t* src = fb.pixels.data() + size_t(sy) * size_t(fb.width) + size_t(sx);
            if (nx == 1 && ny == 1) {
                Store(p, bpp, packed[src[0] & 15]);
                continue;
            }
            // Inside a run of one colour (most of a lesson's picture) there
            // is nothing to blend.
            const uint8_t one = src[0] & 15;
            bool same = true;
            for (int j = 0; j < ny && same; ++j)
                for (int i = 0; i < nx && same; ++i) same = (src[size_t(j) * size_t(fb.width) + size_t(i)] & 15) == one;
            if (same) {
                Store(p, bpp, packed[one]);
                continue;
            }
            const uint16_t* wx = xs.WeightsOf(tx);
            uint32_t r = 0, g = 0, b = 0;
            for (int j = 0; j < ny; ++j, src += fb.width) {
                for (int i = 0; i < nx; ++i) {
                    const uint32_t w = uint32_t(wy[j]) * wx[i];
                    const uint32_t* c = rgb[src[i] & 15];
                    r += w * c[0], g += w * c[1], b += w * c[2];
                }
            }
            Store(p, bpp, Pack(format, (r + 32768) >> 16, (g + 32768) >> 16, (b + 32768) >> 16));
        }
        previousSource = ny == 1 ? sy : -1;
        previous = row;
    }
    return Rect{first, top, last, bottom};
}

Rect DrawScaled(const Framebuffer& fb, const uint32_t colors[16], Rect part, const Placement& place,
                const PixelTarget& t) {
    Rect on;
    if (!Clip(fb, part, place, t, on)) return {};
    const int x0 = on.left, y0 = on.top, x1 = on.right, y1 = on.bottom;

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
