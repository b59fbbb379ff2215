// clock.cpp - time readings shared by the backends that run on a real clock.
#include "device/clock.h"

#include <ctime>

namespace device {

int64_t MonoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

uint32_t LocalCentis(int64_t* nsInto) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    if (nsInto) *nsInto = ts.tv_nsec % 10'000'000;
    return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100) +
           uint32_t(ts.tv_nsec / 10'000'000);
}

}  // namespace device
