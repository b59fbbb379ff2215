// core_wait.h - how long the calling thread has waited for a processor, for
// the checks of time that a busy machine must not fail: what the kernel kept
// a test waiting is the machine's, not the program's.
#pragma once

#include <cstdint>
#include <cstdio>

// The time this thread has spent runnable but not running (waiting for a
// core), in nanoseconds, from the kernel's scheduler statistics; 0 where
// they are not kept.
inline int64_t WaitedForACoreNs() {
    long long running = 0, waiting = 0;
    FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0;
    const bool read = std::fscanf(f, "%lld %lld", &running, &waiting) == 2;
    std::fclose(f);
    return read ? int64_t(waiting) : 0;
}
