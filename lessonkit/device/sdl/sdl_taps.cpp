// sdl_taps.cpp - the desktop backend's taps and clicks, and where a screen
// reader's words go.
//
// The tap areas the runtime sets are kept here. A press of the left mouse
// button or a finger on the picture is mapped from the window to the
// framebuffer pixel shown there (through the same 4:3 fit that places the
// picture, sdl_window.cpp) and types the key of the area that holds it.
// SDL also reports a finger as a mouse (SDL_TOUCH_MOUSEID): that copy is
// left out, so one tap is one key. The pointer is hidden while the lesson
// runs full-screen and shows once the mouse moves (not merely because the
// window appeared under it).
//
// Words for a screen reader and the score have no reader to go to on the
// desktop: the picture is the lesson, as it always was.

#include <vector>

#include "device/device.h"
#include "device/sdl/sdl_internal.h"
#include "device/taps.h"

namespace device::sdl {
namespace {

void OnMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    TapsState& t = gSdl.taps;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (t.pointerKnown && (x != t.pointerX || y != t.pointerY)) ShowPointer();
    t.pointerKnown = true;
    t.pointerX = x;
    t.pointerY = y;
}

// A press at the window's point (x, y).
void TapAt(double x, double y) {
    int px = 0, py = 0;
    uint8_t key = 0;
    if (PicturePixelAtWindowPoint(x, y, px, py) && TapKeyAt(gSdl.taps.areas, px, py, key)) PushTappedKey(key);
}

}  // namespace

void OnPointerEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_MOUSEMOTION: OnMotion(ev.motion); break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) TapAt(ev.button.x, ev.button.y);
        break;
    case SDL_FINGERDOWN: {
        // Only a finger on the screen itself: a touchpad's fingers move the
        // pointer and click as a mouse does.
        if (SDL_GetTouchDeviceType(ev.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
        // A finger's place is given as a fraction of the window.
        int w = 0, h = 0;
        WindowSize(w, h);
        TapAt(double(ev.tfinger.x) * w, double(ev.tfinger.y) * h);
        break;
    }
    default: break;
    }
}

}  // namespace device::sdl

namespace device {

void SetTapAreas(const std::vector<TapArea>& areas) { sdl::gSdl.taps.areas = areas; }

void ReportScore(int, int, const std::string&) {}

void ReportAnswer(const AnswerRecord&) {}

}  // namespace device
