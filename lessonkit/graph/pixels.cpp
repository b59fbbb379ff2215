// pixels.cpp - the graphics library's pixel core: the drawing state of
// colours, fill, clip rectangle, origin and current position, and bars,
// lines, rectangles and single pixels on the 8-bit framebuffer the device
// shows. Every drawing call is clipped to the screen and the clip rectangle,
// bumps the framebuffer's version (so the device knows to show it again) and
// is reported to device::Trace with the drawing state it ran under.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graph/graph_state.h"

using namespace graph_internal;

namespace {

inline void Plot(int x, int y, uint8_t ink) {
    const DrawState& d = G().draw;
    device::Framebuffer& screen = G().screen;
    if (x >= std::max(0, d.clipX1) && y >= std::max(0, d.clipY1) && x < screen.width && y < screen.height &&
        x <= d.clipX2 && y <= d.clipY2) {
        screen.pixels[static_cast<size_t>(y) * screen.width + x] = ink;
        screen.changed.Add(x, y, x, y);
    }
}

void FillRect(int x1, int y1, int x2, int y2, uint8_t ink) {
    const DrawState& d = G().draw;
    device::Framebuffer& screen = G().screen;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max({x1, 0, d.clipX1}), y1 = std::max({y1, 0, d.clipY1});
    x2 = std::min({x2, screen.width - 1, d.clipX2}), y2 = std::min({y2, screen.height - 1, d.clipY2});
    if (x1 > x2 || y1 > y2) return;
    screen.changed.Add(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        std::memset(&screen.pixels[static_cast<size_t>(y) * screen.width + x1], ink, x2 - x1 + 1);
}

}  // namespace

namespace graph_internal {

// Bresenham between two points, both ends included, clipped pixel by pixel;
// segments wholly off one side of the screen are skipped.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t ink) {
    const int w = G().screen.width, h = G().screen.height;
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= w && x2 >= w) || (y1 >= h && y2 >= h)) return;
    const long long span = static_cast<long long>(std::abs(static_cast<long long>(x2) - x1)) +
                           std::abs(static_cast<long long>(y2) - y1);
    if (span > 4LL * (w + h)) {
        // A very long line: cut it to the screen (Liang-Barsky) first, so a
        // wild coordinate costs no more than a line across the screen.
        double t0 = 0, t1 = 1;
        const double px = x1, py = y1, qx = double(x2) - x1, qy = double(y2) - y1;
        const double p[4] = {-qx, qx, -qy, qy};
        const double q[4] = {px + 1, w - px, py + 1, h - py};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        if (t0 > t1) return;
        x2 = static_cast<int>(std::lround(px + t1 * qx)), y2 = static_cast<int>(std::lround(py + t1 * qy));
        x1 = static_cast<int>(std::lround(px + t0 * qx)), y1 = static_cast<int>(std::lround(py + t0 * qy));
    }
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(x1, y1, ink);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

}  // namespace graph_internal

namespace {

// Reports a shape (at its place on the screen); says whether to draw it.
bool TraceShape(device::TraceEvent::Kind kind, int& x1, int& y1, int& x2, int& y2) {
    if (!G().active || DrawingOff()) return false;
    ToScreen(x1, y1);
    ToScreen(x2, y2);
    device::TraceEvent e = Event(kind);
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    device::Trace(e);
    return true;
}

}  // namespace

// ---- drawing state ----

void SetColor(int color) { G().draw.color = color; }
int GetColor() { return G().draw.color; }

void SetFillStyle(int pattern, int color) {
    G().draw.fillPattern = pattern;
    G().draw.fillColor = color;
}

void SetClipRect(int x1, int y1, int x2, int y2) {
    G().draw.clipX1 = x1, G().draw.clipY1 = y1, G().draw.clipX2 = x2, G().draw.clipY2 = y2;
}

void SetOrigin(int dx, int dy) {
    G().draw.originX = dx;
    G().draw.originY = dy;
}

// ---- drawing ----

void Bar(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Bar, x1, y1, x2, y2)) return;
    FillRect(x1, y1, x2, y2, G().draw.fillPattern == EmptyFill ? 0 : Ink(G().draw.fillColor));
    Changed();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Rectangle, x1, y1, x2, y2)) return;
    const uint8_t ink = Ink(G().draw.color);
    DrawLine(x1, y1, x2, y1, ink);
    DrawLine(x2, y1, x2, y2, ink);
    DrawLine(x2, y2, x1, y2, ink);
    DrawLine(x1, y2, x1, y1, ink);
    Changed();
}

void MoveTo(int x, int y) {
    G().draw.cpX = x;
    G().draw.cpY = y;
}

void LineTo(int x, int y) {
    Line(G().draw.cpX, G().draw.cpY, x, y);
    MoveTo(x, y);
}

void Line(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Line, x1, y1, x2, y2)) return;
    DrawLine(x1, y1, x2, y2, Ink(G().draw.color));
    Changed();
}

void PutPixel(int x, int y, int color) {
    if (!G().active || DrawingOff()) return;
    ToScreen(x, y);
    Plot(x, y, Ink(color));
    Changed();
}

int GetPixel(int x, int y) {
    if (!G().active || x < 0 || y < 0 || x >= G().screen.width || y >= G().screen.height) return 0;
    return G().screen.pixels[static_cast<size_t>(y) * G().screen.width + x];
}

void PresentFrame() {
    if (!G().active) return;
    device::Trace(Event(device::TraceEvent::Frame));
    device::PresentFrame();
}
