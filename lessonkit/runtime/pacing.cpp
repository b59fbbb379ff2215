// pacing.cpp - pauses on the time-of-day clock, the two answer tones and the
// five screen wipes.
#include "runtime/pacing.h"

#include <algorithm>

#include "graph/console.h"
#include "graph/graph.h"

namespace {

// Hundredths of a second within the hour, folded into 16 bits.
uint16_t ClockReading() {
    int hour, minute, second, hundredths;
    GetTime(hour, minute, second, hundredths);
    return static_cast<uint16_t>(minute * 6000 + second * 100 + hundredths);
}

// One step of a wipe: the strip drawn so far, shown as a frame of its own.
void WipeStep(int x1, int y1, int x2, int y2) {
    Bar(x1, y1, x2, y2);
    PresentFrame();
}

}  // namespace

void Pause(uint16_t hundredths) {
    TracePause(hundredths);
    const uint16_t start = ClockReading();
    for (;;) {
        const uint16_t elapsed = static_cast<uint16_t>(ClockReading() - start);
        if (elapsed > hundredths) return;
    }
}

void WipeScreen(int style) {
    SetFillStyle(SolidFill, 0);
    const int maxX = GetMaxX(), maxY = GetMaxY();
    switch (style) {
        case 0: {  // top to bottom, 10 rows a step
            int start = 0, edge = 0;
            for (;;) {
                edge = std::min(edge + 10, maxY);
                WipeStep(0, start, maxX, edge);
                Pause(3);
                if (edge == maxY) break;
                start = edge - 1;
            }
            break;
        }
        case 1: {  // bottom to top
            int start = maxY, edge = maxY;
            for (;;) {
                edge = std::max(edge - 10, 0);
                WipeStep(0, start, maxX, edge);
                Pause(3);
                if (edge == 0) break;
                start = edge + 1;
            }
            break;
        }
        case 2: {  // left to right, 10 columns a step
            int start = 0, edge = 0;
            for (;;) {
                edge = std::min(edge + 10, maxX);
                WipeStep(start, 0, edge, maxY);
                if (edge == maxX) break;
                start = edge - 1;
            }
            break;
        }
        case 3: {  // right to left
            int start = maxX, edge = maxX;
            for (;;) {
                edge = std::max(edge - 10, 0);
                WipeStep(start, 0, edge, maxY);
                if (edge == 0) break;
                start = edge + 1;
            }
            break;
        }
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
