// console.cpp - keyboard, speaker, time of day, random numbers, console text
// and the exit code, on the device.
#include "graph/console.h"

#include "device/device.h"
#include "device/trace.h"
#include "graph/graph.h"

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

void WaitForEnter() {
    if (!GraphicsActive()) {
        device::ConsoleReadLine();
        return;
    }
    for (;;) {
        const uint8_t code = device::ReadKey();
        if (code == 13) return;
        if (code == 0) device::ReadKey();  // the scan code of a key without a character
    }
}

char ReadKey() { return static_cast<char>(device::ReadKey()); }

bool KeyPressed() { return device::KeyPressed(); }

void Sound(int hertz) { device::Sound(hertz); }

void NoSound() { device::NoSound(); }

void GetTime(int& hour, int& minute, int& second, int& hundredths) {
    const uint32_t now = device::ClockCentis();
    hour = static_cast<int>(now / 360000);
    minute = static_cast<int>(now / 6000 % 60);
    second = static_cast<int>(now / 100 % 60);
    hundredths = static_cast<int>(now % 100);
}

void SleepUntil(uint32_t centis) { device::SleepUntilCentis(centis); }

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

void SetTapTargets(const std::vector<TapTarget>& targets) {
    std::vector<device::TapArea> areas;
    areas.reserve(targets.size());
    for (const TapTarget& t : targets)
        areas.push_back({device::Rect{t.x1, t.y1, t.x2, t.y2}, static_cast<uint8_t>(t.key)});
    device::SetTapAreas(areas);
}

void Announce(const std::string& words) { device::SayText(words); }

void AnnounceScore(int score, int total, const std::string& rating) { device::ReportScore(score, total, rating); }

void AnnounceAnswer(const device::AnswerRecord& answer) { device::ReportAnswer(answer); }

uint32_t CentisNow() { return device::ClockCentis(); }

bool WriteLine(const std::string& text) { return device::ConsoleWrite(text + "\n"); }

void Halt(int code) { device::Exit(code); }

void TracePause(unsigned hundredths) {
    device::TraceEvent e;
    e.kind = device::TraceEvent::Pause;
    e.a = static_cast<int>(hundredths);
    device::Trace(e);
}
