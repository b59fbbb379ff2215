// graph.cpp - the graphics library: drivers, detection, modes and palettes,
// and the pixel core (bars, lines, rectangles, stroked text) on one 8-bit
// palette framebuffer that the device shows.
//
// Every drawing call is clipped to the screen, bumps the framebuffer's version
// (so the device knows to show it again) and is reported to device::Trace with
// the drawing state it ran under.
#include "graph/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <string_view>

#include "device/device.h"
#include "graph/font.h"

namespace {

// ---- drivers ----

struct ModeInfo {
    int number = 0;
    // Matched as plain text against Adapter::mode, so the spelling in a driver image must agree
    // with the table below.
    std::string name;
    int width = 0, height = 0, colors = 0;
};

struct DriverInfo {
    std::string name;
    std::vector<ModeInfo> modes;
    // Stays false for a slot that no accepted image has filled; DetectAndOpen refuses such a slot.
    bool registered = false;
};

// The driver families a program can carry, indexed by their driver number.
enum DriverNumber { CgaNumber = 1, EgaNumber = 3, HercNumber = 7, AttNumber = 8, VgaNumber = 9, Pc3270Number = 10 };

// Eleven slots make the highest family number, 10, a valid index. Numbers without a family leave
// empty slots, and slot 3 stays empty too, because an EGAVGA image is filed under 9.
DriverInfo gDrivers[4 + 1 + 6];  // indexed by the number RegisterDriver returns

// One EGAVGA image serves both the EGA and the VGA adapter, so it has a single number here;
// Adapter::registeredAs leads back to it. An unknown name gives -1, which RegisterDriver turns
// into a failure.
int DriverNumberOf(const std::string& name) {
    if (name == "CGA") return CgaNumber;
    if (name == "EGAVGA") return VgaNumber;
    if (name == "HERC") return HercNumber;
    if (name == "ATT") return AttNumber;
    if (name == "PC3270") return Pc3270Number;
    return -1;
}

// The words of a text, separated by spaces, tabs and line breaks.
struct Words {
    // The part not read yet. It is a view into the image, so the image must outlive the reader and
    // every string_view word taken from it.
    std::string_view rest;
    // Skips leading separators, takes the run up to the next one and drops both from `rest`. At
    // the end of the text the word comes out empty, which is what reports the end.
    bool Next(std::string_view& word) {
        const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        std::size_t i = 0;
        while (i < rest.size() && space(rest[i])) ++i;
        std::size_t j = i;
        while (j < rest.size() && !space(rest[j])) ++j;
        word = rest.substr(i, j - i);
        rest.remove_prefix(j);
        return !word.empty();
    }
    bool Next(std::string& word) {
        std::string_view w;
        if (!Next(w)) return false;
        word.assign(w);
        return true;
    }
    // The whole word must be a decimal number: "640" passes, while "640x" and a value too large
    // for int fail. The word is consumed either way, so a caller has to give up on failure rather
    // than try it as something else.
    bool Next(int& value) {
        std::string_view w;
        if (!Next(w)) return false;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        return ec == std::errc() && end == w.data() + w.size();
    }
};

// A driver image is text: "lessonkit-driver 1", "name NAME", one line
// "mode NUMBER NAME WIDTH HEIGHT COLOURS" per mode, then "end".
bool ParseDriver(const EmbeddedItem& item, DriverInfo& out) {
    // The size limit bounds the parsing work, and with it the number of modes an image can bring.
    if (item.data == nullptr || item.size == 0 || item.size > 4096) return false;
    Words in{std::string_view(reinterpret_cast<const char*>(item.data), item.size)};
    std::string_view word, version;
    if (!in.Next(word) || !in.Next(version) || word != "lessonkit-driver" || version != "1") return false;
    if (!in.Next(word) || word != "name" || !in.Next(out.name)) return false;
    // Reading stops at "end", so whatever follows that word is not looked at.
    while (in.Next(word)) {
        if (word == "end") return !out.modes.empty();
        if (word != "mode") return false;
        ModeInfo m;
        if (!in.Next(m.number) || !in.Next(m.name) || !in.Next(m.width) || !in.Next(m.height) || !in.Next(m.colors))
            return false;
        // These limits keep the framebuffer at 4096 x 4096 bytes at most, and keep zero out of the
        // division that gives the pixel aspect.
        if (m.width < 16 || m.width > 4096 || m.height < 16 || m.height > 4096) return false;
        // There is a palette for exactly these three counts; DetectAndOpen picks one by the count
        // and copies that many entries.
        if (m.colors != 2 && m.colors != 4 && m.colors != 16) return false;
        out.modes.push_back(m);
    }
    return false;  // no "end": truncated
}

// ---- adapters ----

struct Adapter {
    const char* setting;  // the LESSONKIT_ADAPTER value that selects it
    int driver;           // number of the driver family that runs it
    int registeredAs;     // the driver image that carries it
    const char* mode;     // mode name in that driver
};

// The order matters in one place: DetectAndOpen takes entry 3, "vga", when no setting is given.
// For "ega" the two numbers differ: the caller is told family 3, but the mode is looked up in the
// image filed under 9.
const Adapter kAdapters[] = {
    {"cga", CgaNumber, CgaNumber, "CGAHi"},
    {"cga4", CgaNumber, CgaNumber, "CGAC"},
    {"ega", EgaNumber, VgaNumber, "EGAHi"},
    {"vga", VgaNumber, VgaNumber, "VGAHi"},
    {"herc", HercNumber, HercNumber, "HercMonoHi"},
    {"att", AttNumber, AttNumber, "ATT400Hi"},
    {"pc3270", Pc3270Number, Pc3270Number, "PC3270Hi"},
};
// Shown in the message for an unknown setting and kept in step with the table by hand. "none" has
// no table entry, since DetectAndOpen answers it before searching.
const char* const kAdapterList = "cga, cga4, ega, vga, herc, att, pc3270, none";

// ---- palettes ----

const uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The same colours as entries 0, 11, 13 and 15 of the 16-colour palette.
const uint32_t kPalette4[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
const uint32_t kPalette2[2] = {0x000000, 0xFFFFFF};

// ---- state ----

int gResult = grOk;
// A message for the last failure more precise than the table's; it outlives
// GraphResult's reset so the message can be read after the code.
int gDetailCode = grOk;
std::string gDetail;
// Records a failure and hands the code back, so that callers can write "return Fail(...)". Without
// a detail the old text is cleared, and GraphErrorMsg falls back to its table instead of showing
// the message of an earlier failure.
int Fail(int code, std::string detail = {}) {
    gResult = gDetailCode = code;
    gDetail = std::move(detail);
    return code;
}

// Indexed by font number, 1 to 4; slot 0 is never registered. An entry may be used only while its
// flag in gFontRegistered is set, which CurrentFont checks.
strokefont::Font gFonts[5];
bool gFontRegistered[5] = {};
// Kept outside DrawState so that it survives the reset in InitGraph and can be set before graphics
// start.
std::vector<strokefont::PageBudget> gBudget;

// DetectAndOpen sizes it and gives its address to the device, so it has to stay at one place for
// the life of the program.
device::Framebuffer gScreen;
bool gActive = false;

// Everything InitGraph puts back to its defaults. The clip limits start far beyond any screen,
// which means no clipping, and `scale` is meaningful only after UpdateScale has run with a
// registered font.
struct DrawState {
    int color = 1;
    int fillPattern = SolidFill, fillColor = 1;
    int font = TriplexFont, size = 4;
    int justH = LeftText, justV = TopText;
    int cpX = 0, cpY = 0;
    strokefont::Scale scale;
    int clipX1 = 0, clipY1 = 0, clipX2 = 1 << 30, clipY2 = 1 << 30;  // SetClipRect
    int originX = 0, originY = 0;                                     // SetOrigin
} gState;

// True while SetClipRect has made every drawing call do nothing.
bool DrawingOff() { return gState.clipX2 < gState.clipX1 || gState.clipY2 < gState.clipY1; }

int MaxColor() { return gScreen.colors - 1; }
// Turns any colour number into a valid palette index: negative ones become 0 and large ones wrap,
// so 17 gives 1 with 16 colours and 14 gives 0 with two. It divides by the colour count, so it is
// called only once a mode is set; the drawing calls check gActive first.
uint8_t Ink(int color) { return static_cast<uint8_t>(color < 0 ? 0 : color % gScreen.colors); }

void Changed() { ++gScreen.version; }

// Takes a snapshot of the drawing state along with up to four numbers whose meaning depends on the
// kind. An empty fill is reported as colour 0 because that is what Bar paints; other colours are
// reported as set, before Ink reduces them.
device::TraceEvent Event(device::TraceEvent::Kind kind, int a = 0, int b = 0, int c = 0, int d = 0) {
    device::TraceEvent e;
    e.kind = kind;
    e.a = a, e.b = b, e.c = c, e.d = d;
    e.color = gState.color;
    e.fillColor = gState.fillPattern == EmptyFill ? 0 : gState.fillColor;
    e.font = gState.font, e.size = gState.size;
    e.justH = gState.justH, e.justV = gState.justV;
    return e;
}

// ---- pixel core ----

inline void Plot(int x, int y, uint8_t ink) {
    // The clip rectangle includes its right and bottom edges, while width and height lie one past
    // the last pixel. The test must come before the index, as DrawLine passes points off the
    // screen.
    if (x >= std::max(0, gState.clipX1) && y >= std::max(0, gState.clipY1) && x < gScreen.width &&
        y < gScreen.height && x <= gState.clipX2 && y <= gState.clipY2) {
        gScreen.pixels[static_cast<size_t>(y) * gScreen.width + x] = ink;
        gScreen.changed.Add(x, y, x, y);
    }
}

// Takes its corners in any order and includes both.
void FillRect(int x1, int y1, int x2, int y2, uint8_t ink) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max({x1, 0, gState.clipX1}), y1 = std::max({y1, 0, gState.clipY1});
    x2 = std::min({x2, gScreen.width - 1, gState.clipX2}), y2 = std::min({y2, gScreen.height - 1, gState.clipY2});
    // Nothing is left after clipping. Without this return a negative length would reach memset as
    // a huge unsigned count.
    if (x1 > x2 || y1 > y2) return;
    gScreen.changed.Add(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        std::memset(&gScreen.pixels[static_cast<size_t>(y) * gScreen.width + x1], ink, x2 - x1 + 1);
}

// Bresenham between two points, both ends included, clipped pixel by pixel;
// segments wholly off one side of the screen are skipped.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t ink) {
    const int w = gScreen.width, h = gScreen.height;
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= w && x2 >= w) || (y1 >= h && y2 >= h)) return;
    // Computed in long long, since the difference of two int coordinates can overflow int.
    const long long span = static_cast<long long>(std::abs(static_cast<long long>(x2) - x1)) +
                           std::abs(static_cast<long long>(y2) - y1);
    // On a 640 x 480 screen the limit is 4480 steps. Shorter lines are walked whole, so their
    // pixels do not shift through rounding at a cut.
    if (span > 4LL * (w + h)) {
        // A very long line: cut it to the screen (Liang-Barsky) first, so a
        // wild coordinate costs no more than a line across the screen.
        double t0 = 0, t1 = 1;
        const double px = x1, py = y1, qx = double(x2) - x1, qy = double(y2) - y1;
        const double p[4] = {-qx, qx, -qy, qy};
        // Distances to the four edges of a box one pixel larger than the screen on each side; Plot
        // drops the extra pixels. With w = 640, a level line from x = -10000 to 10000 gets t0 =
        // 0.49995 and t1 = 0.532, and so is cut to x = -1 and x = 640.
        const double q[4] = {px + 1, w - px, py + 1, h - py};
        for (int i = 0; i < 4; ++i) {
            // The line runs parallel to this edge, so there is no crossing to divide for: it is
            // either wholly outside or not limited by the edge.
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            // A negative p means the line enters across this edge, which can only move the start
            // later; a positive one means it leaves, which can only move the end earlier.
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        // It would leave before it enters: the line passes a corner without touching the box.
        if (t0 > t1) return;
        x2 = static_cast<int>(std::lround(px + t1 * qx)), y2 = static_cast<int>(std::lround(py + t1 * qy));
        x1 = static_cast<int>(std::lround(px + t0 * qx)), y1 = static_cast<int>(std::lround(py + t0 * qy));
    }
    // dx is kept positive and dy negative, so that one error term serves all eight directions.
    // From (0,0) to (4,2) err starts at 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(x1, y1, ink);
        // Tested after plotting, so the last point is drawn and a line of zero length still gives
        // one pixel.
        if (x1 == x2 && y1 == y2) break;
        // Doubled once for both tests, because the first may change err. When both hold, the step
        // is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

// The callback that OutTextXY gives to strokefont::Draw; `ctx` points to the ink, already reduced
// to a palette index.
void TextLine(void* ctx, int x1, int y1, int x2, int y2) {
    DrawLine(x1, y1, x2, y2, *static_cast<uint8_t*>(ctx));
}

// Null when the selected font is not registered, as when InitGraph found no font at all. The text
// calls then measure zero or draw nothing.
const strokefont::Font* CurrentFont() {
    if (gState.font < 0 || gState.font > 4 || !gFontRegistered[gState.font]) return nullptr;
    return &gFonts[gState.font];
}

// The scale depends on font, size, screen and page budget, and is stored rather than worked out
// for each text. InitGraph and SetTextStyle call this; without a font the old scale stays.
void UpdateScale() {
    if (const strokefont::Font* font = CurrentFont())
        gState.scale = strokefont::ScaleFor(*font, gState.size, gScreen.width, gScreen.height, gScreen.pixelAspect,
                                            gBudget.data(), static_cast<int>(gBudget.size()));
}

}  // namespace

// ---- registration ----

namespace {
// Notes a registration and its result in the device's record.
int Registered(const char* kind, int result) {
    device::TraceEvent e = Event(device::TraceEvent::Register, result);
    e.text = kind;
    device::Trace(e);
    return result;
}
}  // namespace

// Parses into a local first, so a bad image leaves the table as it was. A second image of the same
// name replaces the first. Returns the family number, or the failure code, which is also kept for
// GraphResult.
int RegisterDriver(const EmbeddedItem& driver) {
    DriverInfo info;
    const int number = ParseDriver(driver, info) ? DriverNumberOf(info.name) : -1;
    if (number < 0) return Registered("driver", Fail(grInvalidDriver));
    info.registered = true;
    gDrivers[number] = info;
    return Registered("driver", number);
}

int RegisterFont(const EmbeddedItem& font) {
    strokefont::Font parsed;
    std::string error;
    // The null test comes first so that Parse is not called without data; `error` is then still
    // empty and the message says "no data".
    if (font.data == nullptr || !strokefont::Parse(font.data, font.size, parsed, error)) {
        return Registered("font", Fail(grInvalidFont, "Invalid font image: " + (error.empty() ? "no data" : error)));
    }
    // The number becomes an index into gFonts, so it is checked before anything is stored.
    if (parsed.number < 1 || parsed.number > 4) return Registered("font", Fail(grInvalidFontNum));
    const int number = parsed.number;
    gFonts[number] = std::move(parsed);
    gFontRegistered[number] = true;
    return Registered("font", number);
}

// ---- start and end ----

namespace {

// A value from outside as it may be shown on the console: at most 32
// characters of it, each byte that is not printable ASCII (control
// characters, escapes, bytes of other encodings) written as \xNN, and
// "..." where it was cut.
std::string Printable(const std::string& value) {
    constexpr std::size_t kShown = 32;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < value.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // The backslash is escaped too, so that a "\x" in the output always comes from here and
        // never from the value itself.
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            // The byte was made unsigned above, which keeps both halves within the 16 digits: 0x1b
            // is written as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (value.size() > kShown) out += "...";
    return out;
}

// Finds the adapter, checks its driver is registered and opens the display.
// Returns grOk, or the failure code (with its message left by Fail).
int DetectAndOpen(int& driver, int& mode) {
    if (driver != Detect) return Fail(grInvalidDriver, "Only automatic detection (Detect) is supported");
    const char* setting = std::getenv("LESSONKIT_ADAPTER");
    // An unset variable and an empty one mean the same: the default adapter.
    const std::string wanted = setting ? setting : "";
    if (wanted == "none") return Fail(grNotDetected);
    const Adapter* adapter = &kAdapters[3];  // a desktop has VGA
    if (!wanted.empty()) {
        adapter = nullptr;
        for (const Adapter& a : kAdapters)
            if (wanted == a.setting) adapter = &a;
        if (adapter == nullptr)
            return Fail(grError, "Unknown display adapter \"" + Printable(wanted) +
                                     "\" in LESSONKIT_ADAPTER (accepted: " + kAdapterList + ")");
    }
    // Asked only after the setting has been checked, so a misspelt adapter name is reported even
    // where there is no display.
    if (!device::DisplayAvailable())
        return Fail(grNotDetected, "Graphics hardware not detected (no display is available)");

    // Looked up by the image that carries the mode, not by the family number reported to the
    // caller.
    const DriverInfo& carrier = gDrivers[adapter->registeredAs];
    const ModeInfo* chosen = nullptr;
    for (const ModeInfo& m : carrier.modes)
        if (m.name == adapter->mode) chosen = &m;
    if (!carrier.registered || chosen == nullptr)
        return Fail(grFileNotFound,
                    "Device driver for the " + std::string(adapter->setting) + " adapter is not registered");

    // The framebuffer is touched only from here on; the failures above leave it as it was.
    gScreen.width = chosen->width;
    gScreen.height = chosen->height;
    gScreen.colors = chosen->colors;
    // Width over height of one pixel when the mode fills a 4:3 picture: 1 for 640 x 480, about
    // 0.42 for 640 x 200, whose pixels are tall.
    gScreen.pixelAspect = 4.0 * chosen->height / (3.0 * chosen->width);
    const uint32_t* palette = chosen->colors == 16 ? kPalette16 : chosen->colors == 4 ? kPalette4 : kPalette2;
    // Cleared first, so that a mode with fewer colours keeps no entries of an earlier one.
    std::fill(std::begin(gScreen.palette), std::end(gScreen.palette), 0u);
    std::copy(palette, palette + chosen->colors, gScreen.palette);
    gScreen.pixels.assign(static_cast<size_t>(gScreen.width) * gScreen.height, 0);
    // The whole screen counts as changed, its last column and row included.
    gScreen.changed = device::Rect{0, 0, gScreen.width - 1, gScreen.height - 1};
    ++gScreen.version;
    if (!device::OpenDisplay(&gScreen))
        return Fail(grNotDetected, "Graphics hardware not detected (the display could not be opened)");

    // The caller's variables are written only after everything has succeeded.
    driver = adapter->driver;
    mode = chosen->number;
    return grOk;
}

}  // namespace

// On success `driver` and `mode` receive the numbers found and the drawing state starts afresh,
// while registered fonts and the page budget are kept. On failure `driver` receives the error code
// and `mode` stays as it was. Both outcomes are traced.
void InitGraph(int& driver, int& mode, const std::string& /*path*/) {
    if (gActive) CloseGraph();
    const int code = DetectAndOpen(driver, mode);
    if (code == grOk) {
        gActive = true;
        gState = DrawState{};
        // Must follow DetectAndOpen, which sets the colour count that MaxColor reads.
        gState.color = gState.fillColor = MaxColor();
        // The first registered font in this order becomes the default. With none registered the
        // choice stays at TriplexFont and CurrentFont returns null.
        for (int f : {TriplexFont, SansSerifFont, SmallFont, GothicFont})
            if (gFontRegistered[f]) {
                gState.font = f;
                break;
            }
        UpdateScale();
    } else {
        driver = code;
    }
    device::TraceEvent e = Event(device::TraceEvent::InitGraph, code);
    if (code == grOk) e.b = gScreen.width, e.c = gScreen.height, e.d = gScreen.colors;
    device::Trace(e);
}

// Reading the code resets it, so a second call gives grOk unless something has failed in between.
int GraphResult() {
    const int code = gResult;
    gResult = grOk;
    return code;
}

std::string GraphErrorMsg(int code) {
    // The detail belongs to the latest failure only; any other code gets the general text below.
    if (code == gDetailCode && !gDetail.empty()) return gDetail;
    switch (code) {
        case grOk: return "No error";
        case grNoInitGraph: return "Graphics not initialized (call InitGraph first)";
        case grNotDetected: return "Graphics hardware not detected";
        case grFileNotFound: return "Device driver not registered";
        case grInvalidDriver: return "Invalid device driver image";
        case grNoLoadMem: return "Not enough memory to load the driver";
        case grNoScanMem: return "Out of memory in scan fill";
        case grNoFloodMem: return "Out of memory in flood fill";
        case grFontNotFound: return "Font not registered";
        case grNoFontMem: return "Not enough memory to load the font";
        case grInvalidMode: return "Invalid graphics mode for the selected driver";
        case grError: return "Graphics error";
        case grIOerror: return "Graphics input/output error";
        case grInvalidFont: return "Invalid font image";
        case grInvalidFontNum: return "Invalid font number";
        default: return "Unknown graphics error (" + std::to_string(code) + ")";
    }
}

// Does nothing when graphics are not active, so it may be called twice. Registered drivers and
// fonts remain for the next InitGraph.
void CloseGraph() {
    if (!gActive) return;
    device::Trace(Event(device::TraceEvent::CloseGraph));
    device::CloseDisplay();
    gActive = false;
}

bool GraphicsActive() { return gActive; }

int GetMaxX() { return gScreen.width - 1; }
int GetMaxY() { return gScreen.height - 1; }
int GetMaxColor() { return MaxColor(); }

// ---- drawing state ----

void SetColor(int color) { gState.color = color; }
int GetColor() { return gState.color; }

// Stored without a check. Bar tells only EmptyFill apart, and every other pattern fills solid.
void SetFillStyle(int pattern, int color) {
    gState.fillPattern = pattern;
    gState.fillColor = color;
}

// An unregistered font leaves the current style in force and a failure for GraphResult to report.
// Sizes are brought into 1 to 4, so 0 acts as 1 and 9 as 4.
void SetTextStyle(int font, int /*direction*/, int size) {
    if (font < 1 || font > 4 || !gFontRegistered[font]) {
        Fail(grFontNotFound);
        return;
    }
    gState.font = font;
    gState.size = std::clamp(size, 1, 4);
    UpdateScale();
}

// Copies the pages, so the caller's array need not live on; a null pointer or a count of zero
// empties the budget. The stored scale is not recomputed here: the new budget counts from the next
// SetTextStyle or InitGraph.
void SetTextBudget(const TextBudget* pages, int count) {
    gBudget.clear();
    for (int i = 0; i < count && pages != nullptr; ++i)
        gBudget.push_back({pages[i].size, pages[i].lines, pages[i].pixels});
}

void SetTextJustify(int horiz, int vert) {
    gState.justH = horiz;
    gState.justV = vert;
}

// Both corners are included and are screen positions, which SetOrigin does not move. A right edge
// left of the left one, or a bottom above the top, switches drawing off altogether, tracing
// included.
void SetClipRect(int x1, int y1, int x2, int y2) {
    gState.clipX1 = x1, gState.clipY1 = y1, gState.clipX2 = x2, gState.clipY2 = y2;
}

// Replaces the offset rather than adding to it. It applies to the positions given to drawing
// calls, but not to GetPixel or TextInkRows.
void SetOrigin(int dx, int dy) {
    gState.originX = dx;
    gState.originY = dy;
}

// ---- drawing ----

namespace {

// Moves a position given to a drawing call to where it is drawn.
void ToScreen(int& x, int& y) {
    x += gState.originX;
    y += gState.originY;
}

// Reports a shape (at its place on the screen); says whether to draw it.
bool TraceShape(device::TraceEvent::Kind kind, int& x1, int& y1, int& x2, int& y2) {
    // The coordinates are references moved in place, so after a true result the caller draws at
    // screen positions and must not add the origin again.
    if (!gActive || DrawingOff()) return false;
    ToScreen(x1, y1);
    ToScreen(x2, y2);
    device::Trace(Event(kind, x1, y1, x2, y2));
    return true;
}

struct InkRows {
    // Starts with top below bottom, which still holds afterwards if no segment was noted.
    int top = 1 << 30, bottom = -(1 << 30);
};

void NoteInkRows(void* ctx, int, int y1, int, int y2) {
    InkRows& rows = *static_cast<InkRows*>(ctx);
    rows.top = std::min({rows.top, y1, y2});
    rows.bottom = std::max({rows.bottom, y1, y2});
}

}  // namespace

void Bar(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Bar, x1, y1, x2, y2)) return;
    // An empty fill still paints, in colour 0, and so erases what was there.
    FillRect(x1, y1, x2, y2, gState.fillPattern == EmptyFill ? 0 : Ink(gState.fillColor));
    Changed();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Rectangle, x1, y1, x2, y2)) return;
    const uint8_t ink = Ink(gState.color);
    DrawLine(x1, y1, x2, y1, ink);
    DrawLine(x2, y1, x2, y2, ink);
    DrawLine(x2, y2, x1, y2, ink);
    DrawLine(x1, y2, x1, y1, ink);
    Changed();
}

void MoveTo(int x, int y) {
    gState.cpX = x;
    gState.cpY = y;
}

// The current position is kept without the origin, which Line adds, so it is applied once. The
// position advances even when nothing is drawn.
void LineTo(int x, int y) {
    Line(gState.cpX, gState.cpY, x, y);
    MoveTo(x, y);
}

void Line(int x1, int y1, int x2, int y2) {
    if (!TraceShape(device::TraceEvent::Line, x1, y1, x2, y2)) return;
    DrawLine(x1, y1, x2, y2, Ink(gState.color));
    Changed();
}

void PutPixel(int x, int y, int color) {
    if (!gActive || DrawingOff()) return;
    ToScreen(x, y);
    Plot(x, y, Ink(color));
    Changed();
}

// Takes screen positions and gives 0 for any point off the screen or while graphics are not
// active.
int GetPixel(int x, int y) {
    if (!gActive || x < 0 || y < 0 || x >= gScreen.width || y >= gScreen.height) return 0;
    return gScreen.pixels[static_cast<size_t>(y) * gScreen.width + x];
}

int TextWidth(const std::string& text) {
    const strokefont::Font* font = CurrentFont();
    return font ? strokefont::TextWidth(*font, gState.scale, text) : 0;
}

namespace {

// The top of the box of a text `h` rows high placed at y by the
// justification in force.
int BoxTop(int y, int h) {
    // For h = 10 and y = 100, centred text has its box on rows 95 to 104, and bottom text on rows
    // 91 to 100, so its last row is y itself.
    if (gState.justV == CenterText) return y - h / 2;
    if (gState.justV == BottomText) return y - h + 1;
    return y;
}

}  // namespace

// Finds the rows a text would ink by running the real drawing code with a callback that only notes
// rows, so the result agrees with what OutTextXY draws at the same y before the origin is added.
// Without a font or ink both results are y.
void TextInkRows(int y, const std::string& text, int& top, int& bottom) {
    top = bottom = y;
    const strokefont::Font* font = CurrentFont();
    if (font == nullptr) return;
    InkRows ink;
    strokefont::Draw(*font, gState.scale, 0, BoxTop(y, strokefont::TextHeight(*font, gState.scale)), text,
                     NoteInkRows, &ink);
    if (ink.top > ink.bottom) return;  // no ink: blanks only
    top = ink.top, bottom = ink.bottom;
}

int TextHeight(const std::string& /*text*/) {
    const strokefont::Font* font = CurrentFont();
    return font ? strokefont::TextHeight(*font, gState.scale) : 0;
}

void OutTextXY(int x, int y, const std::string& text) {
    const strokefont::Font* font = CurrentFont();
    if (!gActive || font == nullptr || DrawingOff()) return;
    ToScreen(x, y);
    const int w = strokefont::TextWidth(*font, gState.scale, text);
    const int h = strokefont::TextHeight(*font, gState.scale);
    int left = x;
    // A text 50 wide at x = 320 covers columns 295 to 344 when centred, and 271 to 320 when
    // right-justified.
    if (gState.justH == CenterText) left = x - w / 2;
    if (gState.justH == RightText) left = x - w + 1;
    const int top = BoxTop(y, h);

    // Carries both the position asked for, with the origin added, and the corner of the box that
    // the justification gives.
    device::TraceEvent e = Event(device::TraceEvent::Text, x, y, left, top);
    e.text = text;
    e.textW = w, e.textH = h;
    device::Trace(e);

    // Draw passes this variable's address on to TextLine for every segment.
    uint8_t color = Ink(gState.color);
    strokefont::Draw(*font, gState.scale, left, top, text, TextLine, &color);
    Changed();
}

void PresentFrame() {
    if (!gActive) return;
    device::Trace(Event(device::TraceEvent::Frame));
    // The qualified name calls the device's function; without it this function would call itself.
    device::PresentFrame();
}
