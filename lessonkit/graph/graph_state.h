// graph_state.h - inside the graphics library: its state in one record, and
// the helpers its files share (drivers.cpp, pixels.cpp, text.cpp). Not for
// use outside lessonkit/graph/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/trace.h"
#include "graph/font.h"
#include "graph/graph.h"

// The carried fonts' tables, parsed at build time (tools/font_tables.cpp):
// kCarriedFontTableCount of them, for the carried images that parse.
extern const strokefont::FontTables* const kCarriedFontTables[];
extern const int kCarriedFontTableCount;

namespace graph_internal {

struct ModeInfo {
    int number = 0;
    std::string name;
    int width = 0, height = 0, colors = 0;
};

struct DriverInfo {
    std::string name;
    std::vector<ModeInfo> modes;
    bool registered = false;
};

// What SetColor, SetFillStyle, SetTextStyle, SetTextJustify, MoveTo,
// SetClipRect and SetOrigin set; InitGraph starts it afresh.
struct DrawState {
    int color = 1;
    int fillPattern = SolidFill, fillColor = 1;
    int font = TriplexFont, size = 4;
    int justH = LeftText, justV = TopText;
    int cpX = 0, cpY = 0;
    strokefont::Scale scale;
    int clipX1 = 0, clipY1 = 0, clipX2 = 1 << 30, clipY2 = 1 << 30;  // SetClipRect
    int originX = 0, originY = 0;                                     // SetOrigin
};

// Everything the library keeps between calls; ResetGraph() starts it afresh.
struct GraphState {
    int result = grOk;  // GraphResult
    // A message for the last failure more precise than the table's; it
    // outlives GraphResult's reset so the message can be read after the code.
    int detailCode = grOk;
    std::string detail;
    DriverInfo drivers[4 + 1 + 6];  // indexed by the number RegisterDriver returns
    strokefont::Font fonts[5];      // indexed by font number
    bool fontRegistered[5] = {};
    std::vector<strokefont::PageBudget> budget;  // SetTextBudget
    device::Framebuffer screen;     // what the device shows
    bool active = false;            // between InitGraph and CloseGraph
    DrawState draw;
};

GraphState& G();

// Leaves `code` for GraphResult, with a more precise message when given.
int Fail(int code, std::string detail = {});

// A trace event of `kind` with the drawing state in force; the caller fills
// in what its kind records.
device::TraceEvent Event(device::TraceEvent::Kind kind);

inline int MaxColor() { return G().screen.colors - 1; }
inline uint8_t Ink(int color) { return static_cast<uint8_t>(color < 0 ? 0 : color % G().screen.colors); }
inline void Changed() { ++G().screen.version; }

// True while SetClipRect has made every drawing call do nothing.
inline bool DrawingOff() {
    const DrawState& d = G().draw;
    return d.clipX2 < d.clipX1 || d.clipY2 < d.clipY1;
}

// Moves a position given to a drawing call to where it is drawn.
inline void ToScreen(int& x, int& y) {
    x += G().draw.originX;
    y += G().draw.originY;
}

// The pixel core (pixels.cpp): a line between two screen points, both ends
// included, clipped.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t ink);

// Text (text.cpp): the text scale for the font and size in force on this
// screen, after either changed.
void UpdateScale();

}  // namespace graph_internal
