// pacing.h - timed pauses, the answer tones and the animated screen wipes
// that pace every lesson page.
#pragma once

#include <cstdint>

// Returns at the first clock reading at which more than `hundredths` have
// passed since the call began. Readings are hundredths within the hour folded
// into 16 bits, so a wait in progress ends at once when the hour changes.
void Pause(uint16_t hundredths);

// While set, each Pause first asks `gate` whether to run at all: a page drawn
// over several screens runs a pause only on the screen where the step before
// it is drawn (see ShowPage). nullptr: every pause runs.
void SetPauseGate(bool (*gate)());

// Blanks the whole screen to black: 0 top to bottom, 1 bottom to top, 2 left
// to right, 3 right to left, 4 from the centre outward; other values draw
// nothing. Leaves the fill style solid black.
void WipeScreen(int style);

// The wrong-key buzz: one low tone.
void SoundWrong();

// The right-key beep: two high tones.
void SoundRight();
