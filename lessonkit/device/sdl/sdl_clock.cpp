// sdl_clock.cpp - the desktop backend's clock and sleeps.
//
// Reading the clock only looks for a signal and the speaker's state: it
// never sleeps and takes no window events. A pause sleeps in
// SleepUntilCentis in one event wait until the hundredth that ends it (or
// an event, after which it sleeps on), so the window still answers and
// nothing wakes the program in between.

#include "device/clock.h"
#include "device/device.h"
#include "device/sdl/sdl_internal.h"

#include <ctime>

namespace device::sdl {

void SleepNs(int64_t ns) {
    if (ns <= 0) return;
    timespec d{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    nanosleep(&d, nullptr);  // a signal cuts it short; callers pump and look again
}

void SleepUntilNs(int64_t untilNs) {
    if (untilNs <= MonoNs()) return;
    // To the instant, not for a length: no time is lost between reading the
    // clock and falling asleep, and the kernel's timer slack for the thread
    // (50 us) is all it may add.
    timespec at{time_t(untilNs / 1'000'000'000), long(untilNs % 1'000'000'000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);  // a signal cuts it short, as above
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

// Window events are taken where the program sleeps, not at every reading:
// the first reading (Randomize, before the title is drawn) would otherwise
// handle the new window's events ahead of its first frame.
uint32_t ClockCentis() {
    HandleSignal();
    AudioPump();
    return LocalCentis();
}

uint32_t StampCentis() { return LocalCentis(); }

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
        WaitEvents(MonoNs() + int64_t(ahead) * 10'000'000 - into);
    }
}

}  // namespace device
