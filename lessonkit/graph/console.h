// console.h - the console and machine services the lessons use besides the
// screen: the keyboard, the speaker, the time of day, random numbers, console
// text and the exit code, taps on the screen and words for a screen reader.
// They run on the device of device/device.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"

// Waits for Enter. In graphics mode keys are read until Enter and their
// contents ignored; on the text console one line is read (the end of input
// also ends the wait, so a closed standard input never hangs).
void WaitForEnter();

// One key as a character, without echo. A key without a character (an arrow,
// a function key) arrives as two calls: 0, then its scan code.
char ReadKey();

// True when a key is waiting to be read.
bool KeyPressed();

// Starts a tone at `hertz` until NoSound.
void Sound(int hertz);
void NoSound();

// The time of day.
void GetTime(int& hour, int& minute, int& second, int& hundredths);

// Sleeps until the time of day reaches `centis` hundredths since midnight
// (returning at once when it is not ahead; possibly earlier, so a caller that
// must wait reads the time again).
void SleepUntil(uint32_t centis);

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

// A part of the screen (pixels, both corners included) where a tap or a
// click types `key`, as if it had been pressed.
struct TapTarget {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    char key = 0;
};

// Replaces the tap targets; with none, a tap or click types nothing. A tap
// that types a key puts it into the keyboard buffer with the other keys.
void SetTapTargets(const std::vector<TapTarget>& targets);

// Words that have just appeared on the screen, for a screen reader; ""
// clears what was said (a new page begins).
void Announce(const std::string& words);

// The lesson's result, as its score page shows it.
void AnnounceScore(int score, int total, const std::string& rating);

// One quiz question as it was answered, for the record of the lesson.
void AnnounceAnswer(const device::AnswerRecord& answer);

// The time of day in hundredths of a second since midnight.
uint32_t CentisNow();

// Writes one line of text to the console; false when it could not be
// written (already said on the error output).
bool WriteLine(const std::string& text);

// Ends the program with `code`, the speaker off.
[[noreturn]] void Halt(int code);

// Notes a timed wait of `hundredths` in the device's record.
void TracePause(unsigned hundredths);
