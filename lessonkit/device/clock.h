// clock.h - time readings shared by the backends that run on a real clock.
#pragma once

#include <cstdint>

namespace device {

// Nanoseconds on the monotonic clock (for frame pacing and timeouts).
int64_t MonoNs();

// The local time of day in hundredths of a second since midnight, and in
// `nsInto` (when given) how far the current hundredth has run, 0 to 9999999.
uint32_t LocalCentis(int64_t* nsInto = nullptr);

}  // namespace device
