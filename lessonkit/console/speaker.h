// speaker.h - the PC speaker: one square tone at a time.
#pragma once

// Starts a tone at `hertz` until NoSound.
void Sound(int hertz);
void NoSound();
