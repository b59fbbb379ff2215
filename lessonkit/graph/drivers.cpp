// drivers.cpp - the graphics library's drivers, display adapters and
// palettes: registering a driver image, detection, entering and leaving a
// mode, and the result codes with their messages.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "device/fit.h"
#include "graph/graph_state.h"

using namespace graph_internal;

namespace {

// The driver families a program can carry, indexed by their driver number.
enum DriverNumber { CgaNumber = 1, EgaNumber = 3, HercNumber = 7, AttNumber = 8, VgaNumber = 9, Pc3270Number = 10 };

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
    std::string_view rest;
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
    if (item.data == nullptr || item.size == 0 || item.size > 4096) return false;
    Words in{std::string_view(reinterpret_cast<const char*>(item.data), item.size)};
    std::string_view word, version;
    if (!in.Next(word) || !in.Next(version) || word != "lessonkit-driver" || version != "1") return false;
    if (!in.Next(word) || word != "name" || !in.Next(out.name)) return false;
    while (in.Next(word)) {
        if (word == "end") return !out.modes.empty();
        if (word != "mode") return false;
        ModeInfo m;
        if (!in.Next(m.number) || !in.Next(m.name) || !in.Next(m.width) || !in.Next(m.height) || !in.Next(m.colors))
            return false;
        if (m.width < 16 || m.width > 4096 || m.height < 16 || m.height > 4096) return false;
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

const Adapter kAdapters[] = {
    {"cga", CgaNumber, CgaNumber, "CGAHi"},
    {"cga4", CgaNumber, CgaNumber, "CGAC"},
    {"ega", EgaNumber, VgaNumber, "EGAHi"},
    {"vga", VgaNumber, VgaNumber, "VGAHi"},
    {"herc", HercNumber, HercNumber, "HercMonoHi"},
    {"att", AttNumber, AttNumber, "ATT400Hi"},
    {"pc3270", Pc3270Number, Pc3270Number, "PC3270Hi"},
};
const char* const kAdapterList = "cga, cga4, ega, vga, herc, att, pc3270, none";

// ---- palettes ----

const uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
const uint32_t kPalette4[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
const uint32_t kPalette2[2] = {0x000000, 0xFFFFFF};

}  // namespace

// ---- registration ----

namespace {
// Notes a registration and its result in the record.
int Registered(const char* kind, int result) {
    device::TraceEvent e = Event(device::TraceEvent::Register);
    e.result = result;
    e.text = kind;
    device::Trace(e);
    return result;
}
}  // namespace

int RegisterDriver(const EmbeddedItem& driver) {
    DriverInfo info;
    const int number = ParseDriver(driver, info) ? DriverNumberOf(info.name) : -1;
    if (number < 0) return Registered("driver", Fail(grInvalidDriver));
    info.registered = true;
    G().drivers[number] = info;
    return Registered("driver", number);
}

namespace {

// The tables parsed at build time of a carried font image, or null for any
// other image (a test's damaged one in an item's place), which is parsed
// when it is registered.
const strokefont::FontTables* CarriedTablesOf(const EmbeddedItem& item) {
    for (int i = 0; i < kCarriedFontTableCount; ++i) {
        const strokefont::FontTables* tables = kCarriedFontTables[i];
        if (tables->image == item.data && tables->imageSize == item.size) return tables;
    }
    return nullptr;
}

}  // namespace

int RegisterFont(const EmbeddedItem& font) {
    strokefont::Font parsed;
    std::string error;
    if (const strokefont::FontTables* tables = CarriedTablesOf(font)) {
        strokefont::FromTables(*tables, parsed);
    } else if (font.data == nullptr || !strokefont::Parse(font.data, font.size, parsed, error)) {
        return Registered("font", Fail(grInvalidFont, "Invalid font image: " + (error.empty() ? "no data" : error)));
    }
    if (parsed.number < 1 || parsed.number > 4) return Registered("font", Fail(grInvalidFontNum));
    const int number = parsed.number;
    G().fonts[number] = std::move(parsed);
    G().fontRegistered[number] = true;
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
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (value.size() > kShown) out += "...";
    return out;
}

// The mode's size an adapter shows, from its registered driver (0 x 0 when
// it is not registered).
void ModeSize(const Adapter& a, int& w, int& h) {
    w = h = 0;
    const DriverInfo& d = G().drivers[a.registeredAs];
    if (!d.registered) return;
    for (const ModeInfo& m : d.modes)
        if (m.name == a.mode) w = m.width, h = m.height;
}

// The adapter for a screen of `w` x `h`, as detection finds the adapter a PC
// has: VGA, unless its picture, fitted 4:3 to that screen, would be shrunk
// below three quarters of its size, where averaged text stops being legible
// (the 7 of "5/7" on a 320x200 screen); then the four-colour CGA, whose
// 320 columns fit any screen there is, where the program registered its
// driver. (The other adapters are no help: all are 640 or 720 pixels
// across.)
const Adapter* AdapterForScreen(int w, int h) {
    constexpr double kLegible = 0.75;
    const device::Placement place = device::Fit43(w, h);
    const Adapter& vga = kAdapters[3];
    const Adapter& cga4 = kAdapters[1];
    int mw = 0, mh = 0, cw = 0, ch = 0;
    ModeSize(vga, mw, mh);
    ModeSize(cga4, cw, ch);
    if (mw == 0 || cw == 0 || (place.w >= kLegible * mw && place.h >= kLegible * mh)) return &vga;
    return &cga4;
}

// Finds the adapter, checks its driver is registered and opens the display.
// Returns grOk, or the failure code (with its message left by Fail).
int DetectAndOpen(int& driver, int& mode) {
    if (driver != Detect) return Fail(grInvalidDriver, "Only automatic detection (Detect) is supported");
    const char* setting = std::getenv("LESSONKIT_ADAPTER");
    const std::string given = setting ? setting : "";
    // In any case: an admin's EGA is ega.
    std::string wanted = given;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    if (wanted == "none") return Fail(grNotDetected);
    const Adapter* adapter = &kAdapters[3];  // a desktop has VGA (but see below)
    if (!wanted.empty()) {
        adapter = nullptr;
        for (const Adapter& a : kAdapters)
            if (wanted == a.setting) adapter = &a;
        if (adapter == nullptr)
            return Fail(grError, "Unknown display adapter \"" + Printable(given) +
                                     "\" in LESSONKIT_ADAPTER (accepted: " + kAdapterList + ")");
    }
    if (!device::DisplayAvailable())
        return Fail(grNotDetected, "Graphics hardware not detected (no display is available)");
    // On a small screen, the adapter whose picture stays legible on it.
    int screenW = 0, screenH = 0;
    if (wanted.empty() && device::ScreenSize(screenW, screenH)) adapter = AdapterForScreen(screenW, screenH);

    const DriverInfo& carrier = G().drivers[adapter->registeredAs];
    const ModeInfo* chosen = nullptr;
    for (const ModeInfo& m : carrier.modes)
        if (m.name == adapter->mode) chosen = &m;
    if (!carrier.registered || chosen == nullptr)
        return Fail(grFileNotFound,
                    "Device driver for the " + std::string(adapter->setting) + " adapter is not registered");

    G().screen.width = chosen->width;
    G().screen.height = chosen->height;
    G().screen.colors = chosen->colors;
    G().screen.pixelAspect = 4.0 * chosen->height / (3.0 * chosen->width);
    const uint32_t* palette = chosen->colors == 16 ? kPalette16 : chosen->colors == 4 ? kPalette4 : kPalette2;
    std::fill(std::begin(G().screen.palette), std::end(G().screen.palette), 0u);
    std::copy(palette, palette + chosen->colors, G().screen.palette);
    G().screen.pixels.assign(static_cast<size_t>(G().screen.width) * G().screen.height, 0);
    G().screen.changed = device::Rect{0, 0, G().screen.width - 1, G().screen.height - 1};
    ++G().screen.version;
    if (!device::OpenDisplay(&G().screen))
        return Fail(grNotDetected, "Graphics hardware not detected (the display could not be opened)");

    driver = adapter->driver;
    mode = chosen->number;
    return grOk;
}

}  // namespace

void InitGraph(int& driver, int& mode, const std::string& /*path*/) {
    if (G().active) CloseGraph();
    const int code = DetectAndOpen(driver, mode);
    if (code == grOk) {
        G().active = true;
        G().draw = DrawState{};
        G().draw.color = G().draw.fillColor = MaxColor();
        for (int f : {TriplexFont, SansSerifFont, SmallFont, GothicFont})
            if (G().fontRegistered[f]) {
                G().draw.font = f;
                break;
            }
        UpdateScale();
    } else {
        driver = code;
    }
    device::TraceEvent e = Event(device::TraceEvent::InitGraph);
    e.result = code;
    if (code == grOk) e.width = G().screen.width, e.height = G().screen.height, e.colors = G().screen.colors;
    device::Trace(e);
}

int GraphResult() {
    const int code = G().result;
    G().result = grOk;
    return code;
}

std::string GraphErrorMsg(int code) {
    if (code == G().detailCode && !G().detail.empty()) return G().detail;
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

void CloseGraph() {
    if (!G().active) return;
    device::Trace(Event(device::TraceEvent::CloseGraph));
    device::CloseDisplay();
    G().active = false;
}

bool GraphicsActive() { return G().active; }

int GetMaxX() { return G().screen.width - 1; }
int GetMaxY() { return G().screen.height - 1; }
int GetMaxColor() { return MaxColor(); }
