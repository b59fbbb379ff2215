// sdl_events.cpp - the desktop backend's event pump.
//
// Every wait (ReadKey, KeyPressed, SleepUntilCentis, PresentFrame) shows the
// picture if it changed and pumps SDL's events, so the window answers and the
// picture stays up to date while the program waits. Each pump first looks
// for a recorded signal (sdl_signals.cpp). Closing the window ends the
// program with exit code 0.

#include "device/sdl/sdl_internal.h"

namespace device::sdl {
namespace {

bool gSdlReady = false;  // hints set, our signal handlers installed

void HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT: QuitAndExit(0);
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) QuitAndExit(0);
        OnWindowEvent(ev);
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: OnKeyEvent(ev); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN: OnPointerEvent(ev); break;
    default: break;
    }
}

}  // namespace

void EnsureSdl() {
    if (gSdlReady) return;
    gSdlReady = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface is all the picture needs: no GPU context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    InstallSignalHandlers();
}

void Pump() {
    HandleSignal();
    AudioPump();
    if (!VideoReady()) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        HandleEvent(ev);
        if (WindowGone()) QuitAndExit(0);
    }
    if (WindowGone()) QuitAndExit(0);
    HandleSignal();
}

void WaitEvents(int ms) {
    if (!VideoReady()) {
        SleepNs(int64_t(ms) * 1'000'000);
        HandleSignal();
        return;
    }
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, ms)) HandleEvent(ev);
    if (WindowGone()) QuitAndExit(0);
    Pump();
}

}  // namespace device::sdl
