// taps.h - parts of the screen where a tap or a click types a key.
#pragma once

#include <vector>

// A part of the screen (pixels, both corners included) where a tap or a
// click types `key`, as if it had been pressed.
struct TapTarget {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    char key = 0;
};

// Replaces the tap targets; with none, a tap or click types nothing. A tap
// that types a key puts it into the keyboard buffer with the other keys.
void SetTapTargets(const std::vector<TapTarget>& targets);
