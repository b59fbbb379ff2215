// random.h - the random numbers the lessons' problems are drawn from, the
// same sequence for a seed on every platform.
#pragma once

#include <cstdint>

// Uniform in 0 .. n - 1 (0 when n <= 0).
int Random(int n);
// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value (tests and tools).
void RandSeed(uint32_t seed);
// The generator as at the program's start (tests: one fresh for each).
void ResetRandom();
// While set, `watch` is called before every step of the generator (Random,
// Randomize, RandSeed): the page model uses it to catch a page that draws
// random numbers while it is measured. nullptr: none.
void SetRandomWatch(void (*watch)());
