// sdl_start_deadline.cpp - one deadline over the whole of the display's
// start: the check that the X server answers, SDL's own connection (an X
// server can pass the check and then stall, and Xlib would wait on it for
// good), the window and its first frame.
//
// It is a timer signal (SIGALRM), not a thread: the program has no second
// thread until its first tone (see sdl_watchdog.cpp). When it fires, the
// start has not finished in time: the handler writes the usual failure lines
// and ends the program with exit code 1. Nothing sounds yet, and the handler
// does only what a signal handler may (write, _exit). An ending signal
// meanwhile still ends the program at once (sdl_signals.cpp).

#include "device/sdl/sdl_internal.h"

#include <csignal>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

namespace device::sdl {
namespace {

constexpr char kStalled[] =
    "Graphics error: Graphics hardware not detected (the display did not answer in time)\n"
    "Program aborted...\n";

StartDeadlineState& gDeadline = gSdl.startDeadline;

extern "C" void OnStartDeadline(int) {
    // Output to a pipe nobody reads fails like any other, not by SIGPIPE.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    const char* p = kStalled;
    std::size_t left = sizeof kStalled - 1;
    while (left > 0) {
        const ssize_t n = write(1, p, left);
        if (n <= 0) break;
        p += n;
        left -= std::size_t(n);
    }
    _exit(1);
}

}  // namespace

void ArmStartDeadline(int64_t afterNs) {
    if (gDeadline.armed) return;
    struct sigaction sa {};
    sa.sa_handler = OnStartDeadline;
    sigemptyset(&sa.sa_mask);
    if (sigaction(SIGALRM, &sa, &gDeadline.previous) != 0) return;
    itimerval t{};
    t.it_value.tv_sec = time_t(afterNs / 1'000'000'000);
    t.it_value.tv_usec = suseconds_t(afterNs % 1'000'000'000 / 1000);
    if (setitimer(ITIMER_REAL, &t, nullptr) != 0) {
        sigaction(SIGALRM, &gDeadline.previous, nullptr);
        return;
    }
    gDeadline.armed = true;
}

void DisarmStartDeadline() {
    if (!gDeadline.armed) return;
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &gDeadline.previous, nullptr);
    gDeadline.armed = false;
}

}  // namespace device::sdl
