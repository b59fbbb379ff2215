// clock.h - the time of day in hundredths, and waits on it.
#pragma once

#include <cstdint>

// The time of day in hundredths of a second since midnight, for a time stamp
// (reading it never waits or gives the machine's host its turn).
uint32_t StampCentis();

// The time of day.
void GetTime(int& hour, int& minute, int& second, int& hundredths);

// Sleeps until the time of day reaches `centis` hundredths since midnight
// (returning at once when it is not ahead; possibly earlier, so a caller that
// must wait reads the time again).
void SleepUntil(uint32_t centis);

// Notes a timed wait of `hundredths` in the device's record.
void TracePause(unsigned hundredths);
