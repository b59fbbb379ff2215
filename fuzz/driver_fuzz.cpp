// driver_fuzz - libFuzzer target for the display driver image parser.
//
// Any byte string is either refused by RegisterDriver or gives a driver whose
// modes graphics can start on the headless device: for each adapter the
// start either fails with a message or opens a screen of the mode's size
// that a full-screen bar and a text can be drawn on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/headless/headless.h"
#include "graph/graph.h"

namespace {

const char* const kAdapters[] = {"cga", "cga4", "ega", "vga", "herc", "att", "pc3270"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool fontReady = RegisterFont(SmallFontData) >= 0;
    if (!fontReady) __builtin_trap();
    headless::Reset();
    // The real drivers first, so every run starts alike; the image under test
    // then takes the place of the one it names.
    for (const EmbeddedItem* d : {&CgaDriver, &EgaVgaDriver, &HercDriver, &AttDriver, &Pc3270Driver})
        RegisterDriver(*d);
    const EmbeddedItem item{data, size};
    if (RegisterDriver(item) < 0) return 0;
    for (const char* adapter : kAdapters) {
        setenv("LESSONKIT_ADAPTER", adapter, 1);
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        const int result = GraphResult();
        if (result != grOk) {
            if (GraphErrorMsg(result).empty()) __builtin_trap();
            continue;
        }
        const device::Framebuffer* fb = headless::Screen();
        if (fb == nullptr || fb->width != GetMaxX() + 1 || fb->height != GetMaxY() + 1 ||
            fb->pixels.size() != static_cast<size_t>(fb->width) * fb->height)
            __builtin_trap();
        SetFillStyle(SolidFill, GetMaxColor());
        Bar(-5, -5, GetMaxX() + 5, GetMaxY() + 5);
        SetTextStyle(SmallFont, HorizDir, 4);
        OutTextXY(GetMaxX() / 2, GetMaxY() / 2, "Fuzz");
        CloseGraph();
        headless::ClearRecord();
    }
    return 0;
}
