// clock.cpp - the time of day from the device's clock.
#include "console/clock.h"

#include "device/device.h"
#include "device/trace.h"

// Stamps and sleeps pass straight to the device; the time of day is split into fields, and a pause
// is only recorded, not waited for.
uint32_t StampCentis() { return device::StampCentis(); }

// One reading feeds all four fields, so they always belong together: 4530625 gives 12, 35, 6 and
// 25.
void GetTime(int& hour, int& minute, int& second, int& hundredths) {
    const uint32_t now = device::ClockCentis();
    hour = static_cast<int>(now / 360000);
    minute = static_cast<int>(now / 6000 % 60);
    second = static_cast<int>(now / 100 % 60);
    hundredths = static_cast<int>(now % 100);
}

void SleepUntil(uint32_t centis) { device::SleepUntilCentis(centis); }

void TracePause(unsigned hundredths) {
    device::TraceEvent e;
    e.kind = device::TraceEvent::Pause;
    e.hundredths = static_cast<int>(hundredths);
    device::Trace(e);
}
