// sdl_signals.cpp - the ending signals on the desktop backend: SIGINT,
// SIGTERM, SIGHUP (the terminal that started the lesson closed) and SIGQUIT.
//
// All four are taken by our own handler (SDL's are switched off). Until the
// first tone the speaker has never sounded, and the signal's default action
// comes at once. From then on the handler records the signal and wakes the
// watchdog (sdl_watchdog.cpp), which ramps the tone down and wakes the main
// thread from its event wait; the event pump then awaits the ramp's end,
// closes the audio device and re-raises the signal with its default action,
// so the program dies by that signal as the convention has it, speaker off,
// some 40 ms after it came (SDL's closing of the device alone waits 30 ms
// for it to drain). A second signal while that ending is under way (Ctrl+C
// pressed twice) does not cut it short. The window is left to the display server to close with
// the connection (asking a window manager to take it out of full screen
// first can take a fifth of a second).

#include "device/sdl/sdl_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace device::sdl {
namespace {

constexpr const int* kSignals = kEndingSignals;
constexpr int kSignalCount = int(sizeof kEndingSignals / sizeof kEndingSignals[0]);

extern "C" void OnSignal(int sig) {
    // Before the first tone (and the watchdog that comes with it) there is
    // nothing to put in order, so the signal's own action comes at once.
    if (!WatchdogRunning()) DieBySignal(sig);
    // A second signal (Ctrl+C pressed twice) while the first's ending is
    // under way changes nothing: the tone still fades out, and the
    // watchdog's deadline ends the program should the ending be held up.
    if (gSdl.signals.signal != 0) return;
    gSdl.signals.signal = sig;
    WatchdogOnSignal(sig);
}

}  // namespace

void InstallSignalHandlers() {
    SignalsState& s = gSdl.signals;
    for (int i = 0; i < kSignalCount; ++i) {
        const int sig = kSignals[i];
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // started with it ignored: keep it so
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns to look
        if (sigaction(sig, &sa, nullptr) != 0) {
            ReportFailure("signal handler", std::strerror(errno));
            continue;
        }
        s.previous[i] = old;
        s.installed[i] = true;
    }
}

void ResetSignals() {
    SignalsState& s = gSdl.signals;
    for (int i = 0; i < kSignalCount; ++i) {
        if (s.installed[i]) sigaction(kSignals[i], &s.previous[i], nullptr);
        s.installed[i] = false;
    }
    s.signal = 0;
}

// Ends the program because of a recorded signal: the tone ramped down and
// the device closed, as a window's close leaves it, then the signal
// re-raised with its default action.
void HandleSignal() {
    const int sig = gSdl.signals.signal;
    if (sig == 0) return;
    WatchdogEndingInOrder();
    if (!AudioOpening()) CloseAudio();
    std::fflush(stdout);
    DieBySignal(sig);
}

void DieBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action ends the process
}

void WakeForSignal() {
    // An event of our own ends the main thread's event wait (SDL's wait goes
    // on through an interrupted poll until its time is up). Pushed from a
    // thread of its own: should SDL be held up by a frozen display, only
    // that thread waits, never the watchdog.
    try {
        std::thread([] {
            SDL_Event ev{};
            ev.type = SDL_USEREVENT;
            SDL_PushEvent(&ev);
        }).detach();
    } catch (...) {
        // No thread: the main thread looks again within 50 ms.
    }
}

}  // namespace device::sdl
