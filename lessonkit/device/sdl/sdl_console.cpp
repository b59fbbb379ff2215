// sdl_console.cpp - the desktop backend's event pump, signals, clock, console
// text and exit.
//
// Waiting: every wait (ReadKey, KeyPressed, SleepUntilCentis, PresentFrame)
// shows the picture if it changed and pumps SDL's events, so the window
// answers and the picture stays up to date while the program waits. Reading
// the clock only looks for a signal and the speaker's state: it never sleeps
// and takes no window events, and a pause sleeps in SleepUntilCentis until
// the hundredth that ends it.
//
// Ending: closing the window ends the program with exit code 0. SIGINT and
// SIGTERM are taken by our own handler (SDL's are switched off). Until the
// first tone the speaker has never sounded, and the signal's default action
// comes at once. From then on the handler records the signal and wakes the
// watchdog (sdl_faults.cpp); the event pump then silences the speaker and
// re-raises the signal with its default action, so the program dies by that
// signal as the convention has it. The window is left to the
// display server to close with the connection (asking a window manager to
// take it out of full screen first can take a fifth of a second).

#include "device/clock.h"
#include "device/device.h"
#include "device/sdl/sdl_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace device::sdl {

void SleepNs(int64_t ns) {
    if (ns <= 0) return;
    timespec d{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    nanosleep(&d, nullptr);  // a signal cuts it short; callers pump and look again
}

void ReportFailure(const char* what, const char* why) {
    std::fprintf(stderr, "lessonkit: %s failed: %s\n", what, why && *why ? why : "unknown error");
}

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && devNull >= 0) dup2(devNull, 2);
    if (devNull >= 0) close(devNull);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
}

namespace {

// ---- signals ----

volatile sig_atomic_t gSignal = 0;

extern "C" void OnSignal(int sig) {
    // A second signal before the pump saw the first: die now. Before the
    // first tone (and the watchdog that comes with it) there is nothing to
    // put in order, so the signal's own action comes at once as well.
    if (gSignal != 0 || !WatchdogRunning()) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    gSignal = sig;
    WatchdogOnSignal(sig);
}

void InstallSignalHandlers() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // started with it ignored: keep it so
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns to look
        if (sigaction(sig, &sa, nullptr) != 0) ReportFailure("signal handler", std::strerror(errno));
    }
}

bool gSdlReady = false;           // hints set, our signal handlers installed

void HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT: QuitAndExit(0);
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) QuitAndExit(0);
        OnWindowEvent(ev);
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: OnKeyEvent(ev); break;
    default: break;
    }
}

// Reads one byte of standard input; false at the end of input.
bool ReadStdinByte(char& c) {
    for (;;) {
        const ssize_t n = read(0, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) {
            HandleSignal();
            continue;
        }
        return false;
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

// Ends the program because of a recorded signal: speaker off, the signal
// re-raised with its default action.
void HandleSignal() {
    const int sig = gSignal;
    if (sig == 0) return;
    SilenceNow();
    if (!AudioOpening()) CloseAudio();
    std::fflush(stdout);
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action ends the process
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

void QuitAndExit(int code) {
    CloseAudio();
    if (AudioOpening()) {
        // The sound server holds SDL's audio: shutting SDL down would wait
        // for it. The display server closes the window with the connection.
        std::fflush(stdout);
        _exit(code);
    }
    if (WindowGone()) {
        // SDL would wait forever for the dead window to unmap: leave it be.
        std::fflush(stdout);
        std::exit(code);
    }
    DestroyWindow();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(code);
}

void ReportOnce(const char* what) {
    static std::set<std::string> reported;
    if (!reported.insert(what).second) return;
    std::fprintf(stderr, "lessonkit: %s failed: %s\n", what, SDL_GetError());
}

uint8_t ReadConsoleKey() {
    char c = 0;
    if (!ReadStdinByte(c)) return 13;  // the end of input reads as Enter
    return c == '\n' ? 13 : uint8_t(c);
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

// ---- clock ----

// Window events are taken where the program sleeps, not at every reading:
// the first reading (Randomize, before the title is drawn) would otherwise
// handle the new window's events ahead of its first frame.
uint32_t ClockCentis() {
    HandleSignal();
    AudioPump();
    return LocalCentis();
}

void SleepUntilCentis(uint32_t centis) {
    constexpr uint32_t kDay = 24u * 60 * 60 * 100;
    centis %= kDay;
    for (;;) {
        PresentIfChanged();
        Pump();
        PresentIfChanged();
        int64_t into = 0;
        const uint32_t now = LocalCentis(&into);
        const uint32_t ahead = (centis + kDay - now) % kDay;
        if (ahead == 0 || ahead > kDay / 2) return;
        const int64_t ns = int64_t(ahead) * 10'000'000 - into;
        if (ns > 15'000'000) {
            // Long sleeps in event waits, so the window still answers; the
            // last few milliseconds in one precise sleep.
            const int64_t ms = (ns - 10'000'000) / 1'000'000;
            WaitEvents(int(ms < 50 ? ms : 50));
        } else {
            SleepNs(ns + 20'000);
        }
    }
}

// ---- text console ----

void ConsoleWrite(const std::string& text) {
    static bool reported = false;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if ((std::fflush(stdout) != 0 || !written) && !reported) {
        reported = true;
        std::fprintf(stderr, "lessonkit: console output failed: %s\n", std::strerror(errno));
    }
}

void ConsoleReadLine() {
    std::fflush(stdout);
    char c = 0;
    while (ReadStdinByte(c)) {
        if (c == '\n') return;
    }
}

// ---- process ----

void Exit(int code) { QuitAndExit(code); }

// ---- recording ----

void Trace(const TraceEvent&) {}

}  // namespace device
