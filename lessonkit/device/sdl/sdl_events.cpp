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

// The last stretch of a timed wait that is slept to the instant rather than
// waited in SDL's event wait: that one counts whole milliseconds, and the
// kernel lets a wait of t in it end up to t/1000 late (the timer slack it
// gives long waits), 2 ms for a Pause(200). Events that come in the last
// stretch are taken as soon as it ends.
namespace {
int64_t LastStretchNs(int64_t left) { return 1'000'000 + left / 500; }
}  // namespace

void WaitEvents(int64_t untilNs) {
    const int64_t due = AudioDueNs();
    if (due >= 0 && (untilNs < 0 || due < untilNs)) untilNs = due;
    const int64_t left = untilNs < 0 ? -1 : untilNs - MonoNs();
    if (untilNs >= 0 && left <= 0) {
        Pump();
        return;
    }
    if (!VideoReady()) {
        if (untilNs >= 0) SleepUntilNs(untilNs);
        HandleSignal();
        AudioPump();
        return;
    }
    SDL_Event ev;
    if (untilNs < 0) {
        if (SDL_WaitEvent(&ev)) HandleEvent(ev);
    } else {
        // Whole milliseconds, rounded down, that end before the last stretch.
        const int64_t ms = (left - LastStretchNs(left)) / 1'000'000;
        const int waitMs = ms > INT32_MAX ? INT32_MAX : int(ms);
        if (waitMs > 0 && SDL_WaitEventTimeout(&ev, waitMs)) {
            HandleEvent(ev);
        } else {
            SleepUntilNs(untilNs);
        }
    }
    if (WindowGone()) QuitAndExit(0);
    Pump();
}

void WakeMainThread() {
    SDL_Event ev{};
    ev.type = SDL_USEREVENT;
    SDL_PushEvent(&ev);
}

}  // namespace device::sdl
