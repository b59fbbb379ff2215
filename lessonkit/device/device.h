// device.h - the one contract between the graphics library and a machine.
//
// The graphics library above draws into a Framebuffer it owns; a device shows
// that framebuffer, delivers keys, tells the time of day, plays a tone and ends
// the process. Exactly one backend is linked into each program, chosen when
// the build is configured (LESSONKIT_BACKEND):
//
//   sdl/       a desktop window, keyboard and audio (the lessons pupils run)
//   web/       a canvas, keyboard and Web Audio in a browser tab
//   headless/  a memory screen, scripted keys and a virtual clock (the tests)
//
// Code that is not tied to one backend lives beside this header: the keyboard
// buffer (keybuffer.h), key presses to its codes (keymap.h), clock readings
// (clock.h), where a 4:3 picture goes on a screen (fit.h), which tap area
// a point is in (taps.h), and the record of what was drawn, for tests
// (trace.h: only a recorder that wants it, the headless device's, takes it).
//
// Nothing above this header knows which backend runs.
//
// Where a program waits: ReadKey, KeyPressed, ClockCentis, SleepUntilCentis
// and PresentFrame, and nowhere else while graphics runs. Only in these calls
// may a backend sleep, take the window's events, show the picture again, or
// give control back to its host (a browser tab yields there and only there,
// so it stays responsive while a lesson waits). Every other call returns at
// once. Before graphics starts and after it ends, ConsoleReadLine waits for
// a line of console input as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// A rectangle of pixels, both corners included; empty when right < left or
// bottom < top.
struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;

    bool Empty() const { return right < left || bottom < top; }
    // Grows to cover the rectangle (x1, y1)-(x2, y2) as well (x1 <= x2, y1 <= y2).
    void Add(int x1, int y1, int x2, int y2) {
        if (Empty()) {
            *this = Rect{x1, y1, x2, y2};
            return;
        }
        if (x1 < left) left = x1;
        if (y1 < top) top = y1;
        if (x2 > right) right = x2;
        if (y2 > bottom) bottom = y2;
    }
};

// An 8-bit palette picture. The graphics library writes `pixels`, bumps
// `version` after every change and grows `changed` over the pixels it wrote,
// so a backend can tell whether it must show the picture again and which part
// of it: a backend that has shown the changed part empties `changed` (it is
// the backend's to clear, hence mutable).
struct Framebuffer {
    int width = 0;
    int height = 0;
    int colors = 2;                 // 2, 4 or 16
    double pixelAspect = 1.0;       // width / height of one pixel on a 4:3 picture
    uint32_t palette[16] = {};      // 0xRRGGBB per colour number
    std::vector<uint8_t> pixels;    // width * height colour numbers, row by row
    uint64_t version = 0;
    mutable Rect changed;           // written since a backend last showed it
};

// ---- display ----

// True when a display can be opened at all (checked before a mode is chosen).
bool DisplayAvailable();

// The size in pixels of the screen the picture is scaled to fill (the
// desktop's, where the lesson starts in full screen); false where there is
// none to fit (a browser page, the headless device unless a test sets one).
// Asked after DisplayAvailable.
bool ScreenSize(int& w, int& h);

// Shows `fb` from now on (its address stays valid until CloseDisplay).
// Returns false when no display could be opened.
bool OpenDisplay(const Framebuffer* fb);

// Stops showing the picture (back to the text console).
void CloseDisplay();

// Shows the current picture now as a frame of its own, paced to the display's
// frame rate, so that an animation drawn between calls is seen step by step.
void PresentFrame();

// What the program's window is called: its title, the class that ties it to
// the program's menu entry, and its icon: `icon(iconSize)` draws it,
// `iconSize` pixels square, 0xAARRGGBB row by row (none without `icon`). The
// icon is drawn only by a backend that shows one, so that one without a
// window icon (the browser's page) spends nothing on it before the title.
// Given before OpenDisplay; a backend without a window has no use for it.
struct WindowName {
    std::string title;
    std::string className;
    int iconSize = 0;
    std::vector<uint32_t> (*icon)(int size) = nullptr;
};
void NameWindow(const WindowName& name);

// ---- keyboard ----

// Returns the next key code from the keyboard buffer, waiting (asleep, with the
// picture kept up to date) until one arrives. Printable keys are their
// characters; Enter 13, Backspace 8, Tab 9, Escape 27; a key without a
// character arrives as two codes: 0, then its scan code.
uint8_t ReadKey();

// True when a key code is waiting in the keyboard buffer.
bool KeyPressed();

// ---- taps and clicks ----

// A part of the picture that a tap or click turns into a key: `rect` in
// framebuffer pixels (both corners included), `key` the character code it
// types.
struct TapArea {
    Rect rect;
    uint8_t key = 0;
};

// Replaces the areas that taps and clicks type keys from. A tap inside an
// area puts its key into the keyboard buffer, as if the key had been pressed
// (the first area that holds the point counts); a tap outside every area, or
// while the list is empty, types nothing.
void SetTapAreas(const std::vector<TapArea>& areas);

// ---- words for a screen reader ----

// The words of a text that has just appeared on the picture, for a screen
// reader (fractions spelt out: "3 over 7"). An empty string clears what was
// said before: a new page begins.
void SayText(const std::string& words);

// The language of the words from now on (en, es, fr, de), for the voice
// that speaks them.
void SetWordsLanguage(const std::string& code);

// The result of the lesson, once its score page shows it: `score` out of
// `total` right at the first try, and the rating line.
void ReportScore(int score, int total, const std::string& rating);

// One quiz question as the pupil answered it, reported once the right letter
// has been typed, before the next question appears: what a teacher's record
// of the lesson holds. Times are in hundredths of a second on the device's
// clock, from the moment the question's choices were drawn.
struct AnswerRecord {
    int number = 0;              // 1 for the quiz's first question
    std::string problem;         // the problem as written on the screen ("1/6 + 2/6 =", "(2 X 3/4) / (2/3) =")
    std::string problemWords;    // the problem as a screen reader says it ("1 over 6 plus 2 over 6 equals blank")
    std::string firstKey;        // the first key typed, a letter in upper case ("" for a key without a character)
    bool firstRight = false;     // the first key was the right letter
    std::string rightLetter;     // "A" to "D"
    std::string rightAnswer;     // the right choice's value as written ("1 1/2")
    std::string rightAnswerWords;  // and in words ("1 and 1 over 2")
    int tries = 0;               // keys typed up to and including the right letter
    uint32_t latencyCentis = 0;  // until the first key
    uint32_t elapsedCentis = 0;  // until the right letter
};
void ReportAnswer(const AnswerRecord& answer);

// ---- clock ----

// The time of day in hundredths of a second since midnight. Reading it does
// not sleep (a backend whose host must be given control now and then may
// yield here); a program that waits for a time sleeps in SleepUntilCentis.
uint32_t ClockCentis();

// The time of day as ClockCentis gives it, for a time stamp: reading it never
// yields, sleeps or takes events, so that noting a time changes nothing of
// what the program does or shows.
uint32_t StampCentis();

// Sleeps until the time of day reaches `centis` (hundredths since midnight),
// keeping the picture up to date; returns at once when that time is not ahead
// (a time up to half a day behind counts as passed). It may return early (a
// window event, a signal that does not end the program): a caller that must
// wait reads the clock and asks again.
void SleepUntilCentis(uint32_t centis);

// ---- speaker ----

// Starts a square-wave tone at `hertz` (replacing any tone that sounds).
void Sound(int hertz);

// Silences the speaker.
void NoSound();

// ---- text console ----

// Writes text to the console (used only while graphics is not running);
// false when it could not all be written (a full disk, a closed pipe or
// descriptor), which the backend has then said once on its error output.
bool ConsoleWrite(const std::string& text);

// Reads one line from the console, up to the end of line or the end of input.
void ConsoleReadLine();

// Tells whoever started the program why it could not start (`text`: the
// lines it wrote to the console): on the error output too, unless that is
// where the console text went already, and, where the program has no
// terminal but a display (started from a desktop's menu, its output in a
// log nobody reads), in a message box. `displayWorks` is false for a
// failure of the display itself, on which no box could be shown.
void ReportStartFailure(const std::string& text, bool displayWorks);

// ---- process ----

// Ends the program with `code`: the speaker is silenced and the display closed.
[[noreturn]] void Exit(int code);

}  // namespace device
