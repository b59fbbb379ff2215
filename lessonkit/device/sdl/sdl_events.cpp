// sdl_events.cpp - the desktop backend's event pump.
//
// Every wait (ReadKey, KeyPressed, SleepUntilCentis, PresentFrame) shows the
// picture if it changed and pumps SDL's events, so the window answers and the
// picture stays up to date while the program waits. Each pump first looks
// for a recorded signal (sdl_signals.cpp). Closing the window ends the
// program with exit code 0.
//
// Waiting: the main thread sleeps in SDL's event wait, which blocks on the
// display's connection, until an event, the wait's end or the audio side's
// next task; it wakes for nothing else, so a lesson waiting for a key or in
// a pause costs no wake-ups. Other threads wake it with an event of their
// own (WakeMainThread).

#include "device/clock.h"
#include "device/sdl/sdl_internal.h"

#include <cstdint>

namespace device::sdl {
namespace {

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
    if (gSdl.events.sdlReady) return;
    gSdl.events.sdlReady = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface is all the picture needs: no GPU context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that gives the window the focus is a click like any other (a
    // choice tapped on returning from another program, a page turned just
    // as the window appeared); SDL would drop one that comes within 10 ms
    // of the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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

void WaitEvents(int64_t untilNs) {
    const int64_t due = AudioDueNs();
    if (due >= 0 && (untilNs < 0 || due < untilNs)) untilNs = due;
    // Milliseconds, rounded up: the wait ends at or just after its time.
    const int64_t left = untilNs < 0 ? -1 : untilNs - MonoNs();
    if (untilNs >= 0 && left <= 0) {
        Pump();
        return;
    }
    const int64_t msLong = left < 0 ? -1 : (left + 999'999) / 1'000'000;
    const int ms = msLong > INT32_MAX ? INT32_MAX : int(msLong);
    if (!VideoReady()) {
        if (ms >= 0) SleepNs(int64_t(ms) * 1'000'000);
        HandleSignal();
        AudioPump();
        return;
    }
    SDL_Event ev;
    if (ms < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, ms)) HandleEvent(ev);
    if (WindowGone()) QuitAndExit(0);
    Pump();
}

void WakeMainThread() {
    SDL_Event ev{};
    ev.type = SDL_USEREVENT;
    SDL_PushEvent(&ev);
}

}  // namespace device::sdl
