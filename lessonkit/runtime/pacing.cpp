// pacing.cpp - pauses on the time-of-day clock, the two answer tones and the
// five screen wipes.
#include "runtime/pacing.h"

#include <algorithm>

#include "console/clock.h"
#include "console/speaker.h"
#include "graph/graph.h"
#include "runtime/spoken.h"

namespace {

constexpr uint32_t kHourCentis = 60 * 60 * 100;

bool (*pauseGate)() = nullptr;

// The clock reading: hundredths of a second within the hour, folded into 16
// bits; `hour` and `inHour` (unfolded) tell when the reading was taken.
uint16_t ClockReading(uint32_t& hour, uint32_t& inHour) {
    int h, minute, second, hundredths;
    GetTime(h, minute, second, hundredths);
    hour = static_cast<uint32_t>(h);
    inHour = static_cast<uint32_t>(minute * 6000 + second * 100 + hundredths);
    return static_cast<uint16_t>(inHour);
}

// One step of a wipe: the strip drawn so far, shown as a frame of its own.
void WipeStep(int x1, int y1, int x2, int y2) {
    Bar(x1, y1, x2, y2);
    PresentFrame();
}

// A wipe that sweeps from line `from` to line `to` (rows or columns, either
// way), 10 lines a step, each step's strip reaching back one line over the
// last; `strip(start, edge)` draws one, and with `pause` each waits 3
// hundredths after it.
template <typename Strip>
void Sweep(int from, int to, bool pause, Strip strip) {
    const int way = to >= from ? 1 : -1;
    int start = from, edge = from;
    for (;;) {
        edge = way > 0 ? std::min(edge + 10, to) : std::max(edge - 10, to);
        strip(start, edge);
        if (pause) Pause(3);
        if (edge == to) break;
        start = edge - way;
    }
}

}  // namespace

// Ends at the first clock reading more than `hundredths` after the first.
// Between readings it sleeps until the hundredth at which that will be so,
// or until the hour changes, whichever is sooner: the change of the hour
// makes the folded difference huge and ends every pause at once.
void Pause(uint16_t hundredths) {
    if (pauseGate != nullptr && !pauseGate()) return;
    // What the page drew before the pause is one step for a screen reader.
    SayStep();
    TracePause(hundredths);
    uint32_t hour = 0, inHour = 0;
    const uint16_t start = ClockReading(hour, inHour);
    for (;;) {
        const uint16_t elapsed = static_cast<uint16_t>(ClockReading(hour, inHour) - start);
        if (elapsed > hundredths) return;
        const uint32_t end = std::min(inHour + (hundredths + 1u - elapsed), kHourCentis);
        SleepUntil(hour * kHourCentis + end);
    }
}

void SetPauseGate(bool (*gate)()) { pauseGate = gate; }

void WipeScreen(int style) {
    SetFillStyle(SolidFill, 0);
    const int maxX = GetMaxX(), maxY = GetMaxY();
    switch (style) {
        case 0:  // top to bottom, 10 rows a step
            Sweep(0, maxY, true, [&](int start, int edge) { WipeStep(0, start, maxX, edge); });
            break;
        case 1:  // bottom to top
            Sweep(maxY, 0, true, [&](int start, int edge) { WipeStep(0, start, maxX, edge); });
            break;
        case 2:  // left to right, 10 columns a step
            Sweep(0, maxX, false, [&](int start, int edge) { WipeStep(start, 0, edge, maxY); });
            break;
        case 3:  // right to left
            Sweep(maxX, 0, false, [&](int start, int edge) { WipeStep(start, 0, edge, maxY); });
            break;
        case 4: {  // from the centre outward, 5 pixels a step on every side
            int left = maxX / 2, right = maxX / 2, top = maxY / 2, bottom = maxY / 2;
            for (;;) {
                left = std::max(left - 5, 0);
                right = std::min(right + 5, maxX);
                top = std::max(top - 5, 0);
                bottom = std::min(bottom + 5, maxY);
                WipeStep(left, top, right, bottom);
                if (left == 0 && top == 0) break;
            }
            break;
        }
        default:
            break;
    }
}

void SoundWrong() {
    Sound(120);
    Pause(50);
    NoSound();
}

void SoundRight() {
    Sound(820);
    Pause(20);
    NoSound();
    Pause(6);
    Sound(820);
    Pause(20);
    NoSound();
}
