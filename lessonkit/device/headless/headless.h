// headless.h - the controls of the headless device, for tests and tools.
//
// The headless backend implements device/device.h without a screen, keyboard,
// speaker or real clock:
//   - the display is the graphics library's own Framebuffer, kept by address;
//   - keys come from a script, pushed now or scheduled for a virtual time,
//     or from taps on the tap areas the program set;
//   - the words said for a screen reader and the reported score are kept;
//   - the clock is virtual and moves only while the program waits: every
//     device::ClockCentis() reading advances it by one hundredth, a
//     device::SleepUntilCentis() moves it to the time asked for, and a
//     device::ReadKey() with nothing buffered jumps it to the next scheduled key;
//   - every traced drawing call, key, tone, frame and sleep is recorded with
//     its time;
//   - device::Exit throws ProgramExit instead of ending the process.
// All state is global to the process; call Reset() before each test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/trace.h"

namespace headless {

// Hundredths of a second in a day; the virtual clock wraps here.
constexpr uint32_t DayCentis = 24u * 60 * 60 * 100;

// A fresh device: display available and none open, empty keyboard buffer and
// schedule, no console input or output, no window name, clock at
// 09:00:00.00, empty record, speaker off, no tones, no tap areas, nothing
// said, no score, no key-wait hook.
void Reset();

// false: DisplayAvailable() and OpenDisplay() report that there is no display.
void SetDisplayAvailable(bool available);

// The screen size ScreenSize() reports (0 x 0, the default: none).
void SetScreenSize(int w, int h);

// Appends keys to the keyboard buffer, one key per character with that code.
// A '\0' character and the character after it form one key without a
// character (0, scan code). A full buffer drops the newest key, as a PC's does.
void PushKeys(const std::string& codes);

// Appends a key without a character: the codes 0, `scan`.
void PushScanKey(uint8_t scan);

// Keys (coded as for PushKeys) that arrive in the keyboard buffer once the
// virtual clock has reached `atCentis` (a time of day; a time already passed
// arrives at the next clock reading or key read). Keys scheduled for the same
// time arrive in the order they were scheduled.
void ScheduleKeys(uint32_t atCentis, const std::string& codes);

// What device::ConsoleReadLine reads; after it, the end of input.
void SetConsoleInput(const std::string& text);

// Everything device::ConsoleWrite wrote since Reset().
std::string ConsoleOutput();

// Everything device::ReportStartFailure was given since Reset().
std::string StartFailureReported();

// What device::NameWindow was given since Reset() (all empty if nothing).
const device::WindowName& WindowNamed();

// Sets the virtual time of day.
void SetClock(int hour, int minute, int second, int hundredths);

// The virtual time of day in hundredths since midnight (does not advance it).
uint32_t Now();

// One recorded event and the virtual time at which it happened.
struct Recorded {
    device::TraceEvent event;
    uint32_t time = 0;
};

// Every event since Reset() or ClearRecord(): the graphics library's
// device::Trace calls (drawing, Pause and Frame among them), and the device's
// own Key (a = code), Sound (a = hertz), NoSound and Sleep (a = the time asked
// for) events.
const std::vector<Recorded>& Record();
void ClearRecord();

// A tone from device::Sound to the next device::Sound, NoSound or Exit.
// While it still sounds, stop is 0.
struct Tone {
    int hertz = 0;
    uint32_t start = 0, stop = 0;
};
std::vector<Tone> Tones();
bool SpeakerOn();

// The framebuffer the display shows, or nullptr while no display is open.
const device::Framebuffer* Screen();

// Writes the open screen as an 8-bit RGB PNG, one image pixel per framebuffer
// pixel, in its palette colours. False when no display is open or the file
// cannot be written.
bool SavePng(const std::string& path);

// The tap areas that device::SetTapAreas set last (none after Reset()).
const std::vector<device::TapArea>& TapAreas();

// A tap at the framebuffer pixel (x, y): the key of the tap area that holds
// it goes into the keyboard buffer, as on a real screen. False when no area
// holds it, and nothing is typed.
bool Tap(int x, int y);

// A tap at the framebuffer pixel (x, y) once the virtual clock has reached
// `atCentis` (as for ScheduleKeys): it types the key of the tap area that
// holds it at that moment, if any.
void ScheduleTap(uint32_t atCentis, int x, int y);

// Everything device::SayText was given since Reset(), in order; an empty
// string is a clearing (a new page).
const std::vector<std::string>& Said();

// What device::ReportScore reported last; `reported` is false until it is called.
struct Score {
    bool reported = false;
    int score = 0, total = 0;
    std::string rating;
};
Score ReportedScore();

// Every device::ReportAnswer since Reset(), in order.
const std::vector<device::AnswerRecord>& ReportedAnswers();

// Calls `hook(ctx)` at the start of every device::ReadKey, before a key is
// taken from the buffer (nullptr: none). The hook may push keys.
void SetKeyWaitHook(void (*hook)(void* ctx), void* ctx);

// Calls `hook(ctx)` each time an event is recorded, after it is appended to
// Record() (nullptr: none). A drawing call is recorded before it draws, so
// when the hook runs, every drawing recorded before the last one is on the
// screen as that call left it.
void SetRecordHook(void (*hook)(void* ctx), void* ctx);

// Thrown by device::Exit after the speaker is off and the display closed, so a
// test can run a whole program that never returns.
struct ProgramExit {
    int code;
};

// Thrown by device::ReadKey when no key is buffered or scheduled: the test's
// key script has run out.
struct OutOfKeys {};

}  // namespace headless
