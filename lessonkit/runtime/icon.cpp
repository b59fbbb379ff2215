// icon.cpp - the lesson icon's shape from the stroke font, and drawing it
// as pixels (by distance to the tile's edge and to the pen's path, so edges
// are smooth at any size) or as SVG.
#include "runtime/icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph/font.h"
#include "graph/graph.h"

namespace {

// The single-stroke sans serif of the small font: at icon sizes a clean
// pen line reads better than the triple strokes of the title's face.
constexpr double kInset = 2.0 / 48;
constexpr double kRadius = 9.0 / 48;
constexpr double kPen = 3.6 / 48;
constexpr double kMaxWidth = 0.72, kMaxHeight = 0.58;  // the number's ink box at most
constexpr uint32_t kStroke = 0xFFFFFF;                 // light strokes

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Distance from (px, py) to the segment a-b.
double SegmentDistance(double px, double py, IconPoint a, IconPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = Clamp01(t);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance from (px, py) to the edge of the rounded square from lo to
// hi with corner radius r (negative inside).
double TileDistance(double px, double py, double lo, double hi, double r) {
    const double c = (lo + hi) / 2, half = (hi - lo) / 2 - r;
    const double qx = std::fabs(px - c) - half, qy = std::fabs(py - c) - half;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

uint8_t Mix(uint32_t a, uint32_t b, int shift, double t) {
    const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<uint8_t>(std::lround(va + (vb - va) * t));
}

}  // namespace

IconShape LessonIconShape(int level) {
    IconShape shape;
    shape.inset = kInset;
    shape.radius = kRadius;
    shape.strokeWidth = kPen;
    strokefont::Font font;
    std::string error;
    if (!strokefont::Parse(SmallFontData.data, SmallFontData.size, font, error)) return shape;

    // The number's strokes in font units, glyph after glyph.
    const std::string text = std::to_string(level);
    std::vector<std::vector<IconPoint>> units;
    double pen = 0;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (char c : text) {
        const strokefont::Glyph& g = font.glyphs[c - ' '];
        for (auto stroke : strokefont::StrokesOf(font, g)) {
            std::vector<IconPoint> line;
            for (const strokefont::Point& p : stroke) {
                const double x = pen + p.x - g.left, y = p.y;
                line.push_back({x, y});
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            units.push_back(std::move(line));
        }
        pen += g.right - g.left;
    }
    if (units.empty()) return shape;

    // Scaled into the tile's middle: the pen's half width stays inside the box.
    const double inkW = right - left, inkH = bottom - top;
    const double scale = std::min((kMaxWidth - kPen) / inkW, (kMaxHeight - kPen) / inkH);
    const double x0 = 0.5 - inkW * scale / 2, y0 = 0.5 - inkH * scale / 2;
    for (const auto& line : units) {
        std::vector<IconPoint> placed;
        placed.reserve(line.size());
        for (const IconPoint& p : line) placed.push_back({x0 + (p.x - left) * scale, y0 + (p.y - top) * scale});
        shape.strokes.push_back(std::move(placed));
    }
    return shape;
}

std::vector<uint32_t> DrawIcon(const IconShape& shape, uint32_t color, int size) {
    std::vector<uint32_t> out(static_cast<std::size_t>(size) * size, 0);
    if (size <= 0) return out;
    const double s = size;
    const double halfPen = shape.strokeWidth * s / 2;
    // The segments in pixels, each with its box grown by the pen, so that a
    // pixel looks only at the segments near it.
    struct Segment {
        IconPoint a, b;
        double x0, y0, x1, y1;
    };
    std::vector<Segment> segments;
    for (const auto& line : shape.strokes) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const IconPoint a{line[i].x * s, line[i].y * s}, b{line[i + 1].x * s, line[i + 1].y * s};
            const double grow = halfPen + 1;
            segments.push_back({a, b, std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow,
                                std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow});
        }
        if (line.size() == 1) {
            const IconPoint a{line[0].x * s, line[0].y * s};
            segments.push_back({a, a, a.x - halfPen - 1, a.y - halfPen - 1, a.x + halfPen + 1, a.y + halfPen + 1});
        }
    }
    const double lo = shape.inset * s, hi = s - shape.inset * s, r = shape.radius * s;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double tile = Clamp01(0.5 - TileDistance(px, py, lo, hi, r));
            if (tile <= 0) continue;
            double nearest = 1e9;
            for (const Segment& g : segments)
                if (px >= g.x0 && px <= g.x1 && py >= g.y0 && py <= g.y1)
                    nearest = std::min(nearest, SegmentDistance(px, py, g.a, g.b));
            const double ink = Clamp01(halfPen + 0.5 - nearest);
            const uint32_t alpha = static_cast<uint32_t>(std::lround(tile * 255));
            out[static_cast<std::size_t>(y) * size + x] = alpha << 24 | uint32_t(Mix(color, kStroke, 16, ink)) << 16 |
                                                          uint32_t(Mix(color, kStroke, 8, ink)) << 8 |
                                                          Mix(color, kStroke, 0, ink);
        }
    }
    return out;
}

std::string IconSvg(const IconShape& shape, uint32_t color) {
    constexpr double kSide = 256;
    char buffer[256];
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    const double lo = shape.inset * kSide, side = kSide - 2 * lo;
    std::snprintf(buffer, sizeof buffer,
                  "  <rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" fill=\"#%06X\"/>\n", lo,
                  lo, side, side, shape.radius * kSide, color & 0xFFFFFFu);
    svg += buffer;
    std::snprintf(buffer, sizeof buffer,
                  "  <path fill=\"none\" stroke=\"#%06X\" stroke-width=\"%.2f\" stroke-linecap=\"round\" "
                  "stroke-linejoin=\"round\" d=\"",
                  kStroke, shape.strokeWidth * kSide);
    svg += buffer;
    for (const auto& line : shape.strokes) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, "%s%c%.2f %.2f", svg.back() == '"' ? "" : " ", i == 0 ? 'M' : 'L',
                          line[i].x * kSide, line[i].y * kSide);
            svg += buffer;
        }
        if (line.size() == 1) svg += " h0";
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}
