// random.cpp - a small generator with a fixed sequence per seed.
#include "console/random.h"

#include "console/clock.h"

namespace {

// PCG32 (O'Neill): small, fast and the same on every platform, so a seeded
// lesson draws the same problems on the desktop, in a browser and in tests.
// Its state in one record; ResetRandom() starts it afresh.
struct RandomGenerator {
    uint64_t state = 0x853c49e6748fea9bULL;
    void (*watch)() = nullptr;  // SetRandomWatch
} gRandom;
const uint64_t kRandInc = 0xda3e39cb94b95bdbULL;

uint32_t NextRandom() {
    if (gRandom.watch) gRandom.watch();
    const uint64_t old = gRandom.state;
    gRandom.state = old * 6364136223846793005ULL + kRandInc;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

int Random(int n) {
    if (n <= 0) return 0;
    // Rejection keeps every value equally likely.
    const uint32_t bound = static_cast<uint32_t>(n);
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = NextRandom();
        if (r >= threshold) return static_cast<int>(r % bound);
    }
}

void RandSeed(uint32_t seed) {
    gRandom.state = 0;
    NextRandom();
    gRandom.state += seed;
    NextRandom();
}

void ResetRandom() { gRandom = RandomGenerator{}; }

void SetRandomWatch(void (*watch)()) { gRandom.watch = watch; }

void Randomize() {
    int hour, minute, second, hundredths;
    GetTime(hour, minute, second, hundredths);
    RandSeed(static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 100 + hundredths));
}
