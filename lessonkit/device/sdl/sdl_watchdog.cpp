// sdl_watchdog.cpp - the desktop backend's watchdog: an ending that must
// come in time even when the main thread is held up.
//
// After an ending signal (sdl_signals.cpp) the watchdog ramps the tone down and wakes the main
// thread, which ends the program in order, speaker off (sdl_signals.cpp).
// When it has not come to that 50 ms after the signal (blocked in a call to
// the display or the sound server), the watchdog thread ends the program by
// the same signal itself, within 90 ms of its arrival. A lost display
// connection arms it too (x11/x11_probe.cpp), with exit code 1 after 90 ms.
//
// It starts with the first tone: before, the speaker has never sounded and a
// signal ends the program by its default action at once. Until then the
// program is single-threaded, which keeps the C library on its fast paths
// for one thread: SDL's start (its keyboard and input-method set-up read
// files a character at a time) takes 3 ms longer with any second thread.

#include "device/clock.h"
#include "device/sdl/sdl_internal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace device::sdl {
namespace {

constexpr int64_t kGraceNs = 50'000'000;
constexpr int64_t kExitGraceNs = 90'000'000;

// A tone set again during the grace is ramped down once more and awaited
// until then; later it is cut, so that the process's own ending (slower on a
// busy machine) still comes within a tenth of a second of the signal.
constexpr int64_t kSoundEndNs = 70'000'000;

void SleepUntil(int64_t untilNs) {
    while (MonoNs() < untilNs) SleepNs(untilNs - MonoNs());
}

// A signal `sig` came at `start`: the main thread has 50 ms to end the
// program in order, 90 ms once it has begun. Otherwise (held in a call to
// the display or the sound server) the signal ends the program all the same.
// The tone ramps down at once, so that its ramp and the silence after it
// have been rendered by the end of the grace: a program held up then ends
// without waiting for the audio callback.
[[noreturn]] void EndBySignal(int sig, int64_t start) {
    FadeOutSound();
    SleepUntil(start + kGraceNs);
    EndSound(start + kSoundEndNs);
    if (gSdl.watchdog.inOrder.load()) SleepUntil(start + kExitGraceNs);
    SilenceNow();
    DieBySignal(sig);
}

// The watchdog thread, waiting on the pipe's end `wakeRead` (its own: the
// thread closes it when the pipe's other end is closed, StopWatchdog).
void Watch(int wakeRead) {
    unsigned char why = 0;  // a signal number, or 0 for an exit code
    for (;;) {
        const ssize_t n = read(wakeRead, &why, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        close(wakeRead);
        return;  // no pipe, or its other end closed: nothing to watch
    }
    int64_t start = MonoNs();
    if (why != 0) {
        // The times count from the signal's arrival, not from this thread's
        // waking, which a busy machine may delay.
        const int64_t arrived = gSdl.watchdog.signalNs.exchange(0);
        if (arrived > 0 && arrived <= start) start = arrived;
        WakeForSignal();
        EndBySignal(why, start);
    }
    // An exit code (the display is gone, nothing else waits on us): a
    // little longer, so the speaker is switched off in order, but still
    // within a tenth of a second.
    SleepUntil(start + kExitGraceNs);
    SilenceNow();
    _exit(gSdl.watchdog.exitCode.load());
}

void Wake(unsigned char why) {
    const int fd = gSdl.watchdog.wakeWrite.load();
    if (fd < 0) return;
    ssize_t n;
    do {
        n = write(fd, &why, 1);
    } while (n < 0 && errno == EINTR);
}

}  // namespace

void StartWatchdog() {
    WatchdogState& w = gSdl.watchdog;
    if (w.wakeWrite.load() >= 0) return;
    int wake[2] = {-1, -1};
    if (pipe2(wake, O_CLOEXEC) != 0) {
        ReportFailure("watchdog", std::strerror(errno));
        return;
    }
    // The signals go to the main thread (whose waits they cut short), never
    // to the watchdog.
    sigset_t block, old;
    sigemptyset(&block);
    for (const int sig : kEndingSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    try {
        std::thread(Watch, wake[0]).detach();
        w.wakeWrite.store(wake[1]);
        w.watching.store(true);
    } catch (...) {
        ReportFailure("watchdog", "no thread");
        close(wake[0]);
        close(wake[1]);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void StopWatchdog() {
    WatchdogState& w = gSdl.watchdog;
    // From now on a signal takes its default action at once, as before the
    // first tone.
    w.watching.store(false);
    const int fd = w.wakeWrite.exchange(-1);
    if (fd >= 0) close(fd);  // the thread reads the pipe's end and ends
    w.exitCode.store(1);
    w.inOrder.store(false);
    w.signalNs.store(0);
}

bool WatchdogRunning() { return gSdl.watchdog.watching.load(); }

void WatchdogOnSignal(int sig) {
    gSdl.watchdog.signalNs.store(MonoNs());  // clock_gettime: safe in a signal handler
    Wake(static_cast<unsigned char>(sig));
}

void ArmWatchdog(int code) {
    gSdl.watchdog.exitCode.store(code);
    Wake(0);
}

void WatchdogEndingInOrder() { gSdl.watchdog.inOrder.store(true); }

}  // namespace device::sdl
