// web_device.cpp - the browser backend: a canvas, the page's keyboard, Web
// Audio and the page's clock, built with Emscripten.
//
// The picture: the framebuffer's palette pixels are converted to RGBA (the
// shared DrawScaled, one pixel for one) and put on a canvas of the mode's own
// size; the page scales that canvas sharply to the largest 4:3 box that fits
// the window (web/lesson.js).
//
// Waiting: the lesson runs as one long call that never returns, so every wait
// gives the thread back to the browser (Asyncify): ReadKey sleeps until the
// next key event, SleepUntilCentis until the time asked for, PresentFrame
// until the previous frame has been shown. These, with KeyPressed and
// ClockCentis (for a program that polls them), are the only places where the
// program yields; between them it runs to the next wait without a break.
//
// Presenting: whenever the program waits, the part of the picture that
// changed since it was last shown (fb->changed) is put on the canvas; the
// browser shows it with its next animation frame. Nothing is put before the
// first wait: the first picture on the canvas is the first one the program
// waits on (the title page), drawn whole.
//
// Pace: a wipe step's pause decides how long the step lasts, as on the
// desktop. PresentFrame waits for an animation frame only while the frame
// it put before has not yet been shown, so steps without a pause get a frame
// each and a step that paused 30 ms is put at once.
//
// Keys: the page's key events arrive through WebKeyDown while the program is
// asleep; web_keys.cpp puts their codes into the keyboard buffer with the
// key mapping every backend shares (keymap.h), and web_device.js then wakes
// a waiting ReadKey.
//
// Taps: the page's pointer events on the canvas arrive through WebTap as the
// framebuffer pixel under the pointer (web_device.js maps the page's point
// onto the canvas) and type the key of the tap area there (taps.h); the page's
// on-screen keys push their codes through WebPressKey. Both count only while
// the lesson waits for a key and none is waiting to be read: a tap, unlike a
// typed key, is never kept for later, so a double tap or a tap while a page
// is still being written costs nothing. An on-screen key is taken only when
// a tap on the picture could type it (Enter at a footer, the letters at a
// question); the page is told which keys those are as the areas change
// (lk_keys_live), to show the others dimmed. Both wake a waiting ReadKey like
// a key event.
//
// Words: SayText, ReportScore and ReportAnswer become the events
// "lessonkit:say", "lessonkit:score" and "lessonkit:answer" on the page's
// document (web_device.js), for its live region, its end page and its record
// of the answers.
//
// Clock: the page's local time of day, read from the browser's Date
// directly: the C library's localtime would first build its time-zone tables
// in the page's script, a millisecond or two before the title.
//
// Ending: Exit tells the page the lesson's exit code and then never resumes;
// the page drops this instance and can start a fresh one.

#include "device/clock.h"
#include "device/device.h"
#include "device/keybuffer.h"
#include "device/keymap.h"
#include "device/picture.h"
#include "device/taps.h"
#include "device/web/web_keys.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
// web_device.js
void lk_display_open(int width, int height);
void lk_display_close();
void lk_display_show(const uint32_t* rgba, int width, int height, int x, int y, int w, int h);
void lk_wait_key();
void lk_wait_frame();
void lk_sleep(int ms);
void lk_sound(int hertz);
void lk_console_write(const char* text, int length);
void lk_console_read_line();
void lk_exit(int code);
int lk_local_ms();
void lk_say(const char* text, int length);
void lk_score(int score, int total, const char* rating, int length);
void lk_answer(int number, const char* problem, const char* problemWords, const char* firstKey, int firstRight,
               const char* rightLetter, const char* rightAnswer, const char* rightAnswerWords, int tries,
               int latencyCentis, int elapsedCentis);
void lk_keys_live(const uint8_t* codes, int count);

// For web_device.js: where it writes a key event's names (KeyboardEvent.code,
// then the character the key types or nothing, each ending in a 0 byte), and
// the call that takes the event. WebKeyDown returns 0 when the key has no
// code, 1 when its codes went into the keyboard buffer, 2 for the display's
// full-screen key.
EMSCRIPTEN_KEEPALIVE char* WebKeyNames();
EMSCRIPTEN_KEEPALIVE int WebKeyDown(int shift, int ctrl, int alt, int numLock, int repeat);

// For web_device.js: a tap at the framebuffer pixel (x, y); 1 when it typed
// a key, else 0. An area smaller than minW x minH framebuffer pixels (a
// finger's size on the page) takes taps that far around it, centred on it;
// where two such reach over each other, the nearer one's centre wins.
EMSCRIPTEN_KEEPALIVE int WebTap(int x, int y, int minW, int minH);
// For web_device.js: a key code (1 to 255) from the page's on-screen keys
// into the keyboard buffer; 1 when it went in, 0 when the lesson does not
// wait for that key now (no tap area types it, or a key is already waiting
// to be read).
EMSCRIPTEN_KEEPALIVE int WebPressKey(int code);
}

namespace device {
namespace {

constexpr int64_t kPollGapNs = 20'000'000;   // KeyPressed polled faster than this sleeps a little
constexpr int64_t kClockGapNs = 10'000'000;  // the clock read again this long after a yield yields

struct DeviceState {
    const Framebuffer* fb = nullptr;
    // The canvas's pixels, RGBA bytes in memory: left as allocated (the first
    // picture shown writes every one of them).
    std::unique_ptr<uint32_t[]> rgba;
    size_t rgbaSize = 0;
    bool needFull = false;       // the whole picture is to be shown
    uint32_t lastCentis = UINT32_MAX;
    int64_t lastEmptyPollNs = 0;
    int64_t lastYieldNs = 0;     // when the program last gave the browser its thread
    KeyBuffer keys;
    std::vector<TapArea> tapAreas;
};

// The browser tab's device, one record.
DeviceState tab;

// Shows what changed since the picture was last shown (all of it after the
// display opened) on the canvas, one canvas pixel per framebuffer pixel.
void Show() {
    const Framebuffer* fb = tab.fb;
    const Rect part = tab.needFull ? Rect{0, 0, fb->width - 1, fb->height - 1} : fb->changed;
    tab.needFull = false;
    fb->changed = Rect{};
    const size_t size = size_t(fb->width) * size_t(fb->height);
    if (tab.rgbaSize != size) {
        tab.rgba.reset(new uint32_t[size]);
        tab.rgbaSize = size;
    }
    uint32_t colors[16];
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = fb->palette[i];  // 0xRRGGBB to the bytes R, G, B, A
        colors[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    const PixelTarget target{reinterpret_cast<uint8_t*>(tab.rgba.get()), fb->width * 4, 4, fb->width, fb->height};
    const Rect sent = DrawScaled(*fb, colors, part, Placement{0, 0, fb->width, fb->height}, target);
    if (sent.Empty()) return;
    lk_display_show(tab.rgba.get(), fb->width, fb->height, sent.left, sent.top, sent.right - sent.left + 1,
                    sent.bottom - sent.top + 1);
}

void PresentIfChanged() {
    if (tab.fb && (tab.needFull || !tab.fb->changed.Empty())) Show();
}

// The time of day in hundredths since local midnight, and how far into the
// hundredth it is.
uint32_t WebCentis(int64_t* nsInto) {
    const int ms = lk_local_ms();
    *nsInto = int64_t(ms % 10) * 1'000'000;
    return uint32_t(ms / 10);
}

// Gives the browser its thread for `ms` milliseconds.
void Sleep(int ms) {
    lk_sleep(ms);
    tab.lastYieldNs = MonoNs();
}

}  // namespace

// ---- display ----

bool DisplayAvailable() { return true; }

// The page scales the picture to the space it has, whatever the screen.
bool ScreenSize(int& w, int& h) {
    w = h = 0;
    return false;
}

bool OpenDisplay(const Framebuffer* fb) {
    if (!fb) return false;
    tab.fb = fb;
    tab.needFull = true;
    lk_display_open(fb->width, fb->height);
    return true;
}

// The lesson's page names the tab and holds its pictures.
void NameWindow(const WindowName&) {}

void CloseDisplay() {
    tab.fb = nullptr;
    lk_display_close();
}

void PresentFrame() {
    lk_wait_frame();
    tab.lastYieldNs = MonoNs();
    PresentIfChanged();
}

// ---- keyboard ----

uint8_t ReadKey() {
    for (;;) {
        PresentIfChanged();
        if (!tab.keys.Empty()) return tab.keys.Pop();
        lk_wait_key();
        tab.lastYieldNs = MonoNs();
    }
}

bool KeyPressed() {
    PresentIfChanged();
    if (!tab.keys.Empty()) return true;
    // Polled in a loop: give the browser a moment between looks.
    if (MonoNs() - tab.lastEmptyPollNs < kPollGapNs) {
        Sleep(10);
        PresentIfChanged();
    }
    tab.lastEmptyPollNs = MonoNs();
    return !tab.keys.Empty();
}

// ---- taps and words ----

void SetTapAreas(const std::vector<TapArea>& areas) {
    tab.tapAreas = areas;
    std::vector<uint8_t> live;
    for (const TapArea& area : areas)
        if (std::find(live.begin(), live.end(), area.key) == live.end()) live.push_back(area.key);
    lk_keys_live(live.data(), int(live.size()));
}

void SayText(const std::string& words) { lk_say(words.data(), int(words.size())); }

// The page is in the lesson's language already (its lang attribute), which
// the browser's screen reader speaks.
void SetWordsLanguage(const std::string&) {}

void ReportScore(int score, int total, const std::string& rating) {
    lk_score(score, total, rating.data(), int(rating.size()));
}

void ReportAnswer(const AnswerRecord& a) {
    lk_answer(a.number, a.problem.c_str(), a.problemWords.c_str(), a.firstKey.c_str(), a.firstRight ? 1 : 0,
              a.rightLetter.c_str(), a.rightAnswer.c_str(), a.rightAnswerWords.c_str(), a.tries, int(a.latencyCentis),
              int(a.elapsedCentis));
}

// ---- clock ----

// Reading the clock shows nothing (the start-up's reading for the random
// seed must not put the empty screen on the canvas before the title). A
// program that reads it over and over, in the same hundredth, gives the
// browser its thread until the next hundredth once it has run for kClockGapNs
// without a yield; a reading soon after a wait is taken at once, so a pause
// that follows a pause starts on the hundredth where that one ended.
uint32_t ClockCentis() {
    int64_t nsInto = 0;
    uint32_t centis = WebCentis(&nsInto);
    if (centis == tab.lastCentis && MonoNs() - tab.lastYieldNs >= kClockGapNs) {
        PresentIfChanged();
        Sleep(int((10'000'000 - nsInto + 999'999) / 1'000'000));
        PresentIfChanged();
        centis = WebCentis(&nsInto);
    }
    tab.lastCentis = centis;
    return centis;
}

uint32_t StampCentis() {
    int64_t nsInto = 0;
    return WebCentis(&nsInto);
}

void SleepUntilCentis(uint32_t centis) {
    PresentIfChanged();
    constexpr uint32_t kDay = 24u * 60 * 60 * 100;
    int64_t nsInto = 0;
    const uint32_t now = WebCentis(&nsInto);
    const uint32_t ahead = (centis % kDay + kDay - now) % kDay;
    if (ahead == 0 || ahead > kDay / 2) return;  // not ahead: already passed
    Sleep(int((int64_t(ahead) * 10'000'000 - nsInto + 999'999) / 1'000'000));
    PresentIfChanged();
}

// ---- speaker ----

void Sound(int hertz) { lk_sound(hertz > 0 ? hertz : 0); }

void NoSound() { lk_sound(0); }

// ---- text console ----

bool ConsoleWrite(const std::string& text) {
    lk_console_write(text.data(), int(text.size()));
    return true;
}

void ConsoleReadLine() { lk_console_read_line(); }

// The page shows the console's lines in place of the picture already.
void ReportStartFailure(const std::string&, bool) {}

// ---- process ----

void Exit(int code) {
    lk_sound(0);
    CloseDisplay();
    lk_exit(code);  // does not come back
    __builtin_unreachable();
}

}  // namespace device

// ---- key events ----

namespace {
char gKeyNames[64];  // KeyboardEvent.code, 0, the character typed or nothing, 0
}  // namespace

char* WebKeyNames() { return gKeyNames; }

int WebKeyDown(int shift, int ctrl, int alt, int numLock, int repeat) {
    gKeyNames[sizeof gKeyNames - 1] = 0;
    const char* code = gKeyNames;
    const char* text = code + std::strlen(code) + 1;
    switch (device::web::TakeKeyEvent(code, text, shift, ctrl, alt, numLock, repeat, device::tab.keys)) {
    case device::KeyOutcome::ToggleFullscreen: return 2;
    case device::KeyOutcome::Buffered: return 1;
    case device::KeyOutcome::None: break;
    }
    return 0;
}

int WebTap(int x, int y, int minW, int minH) {
    if (!device::tab.keys.Empty()) return 0;
    uint8_t key = 0;
    if (!device::TapKeyAt(device::tab.tapAreas, x, y, key)) {
        // Not on an area: the nearest one whose finger-sized reach holds it.
        int64_t best = INT64_MAX;
        for (const device::TapArea& area : device::tab.tapAreas) {
            const device::Rect& r = area.rect;
            const int growX = std::max(0, minW - (r.right - r.left + 1) + 1) / 2;
            const int growY = std::max(0, minH - (r.bottom - r.top + 1) + 1) / 2;
            if (x < r.left - growX || x > r.right + growX || y < r.top - growY || y > r.bottom + growY) continue;
            const int64_t dx = 2 * x - (r.left + r.right), dy = 2 * y - (r.top + r.bottom);
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                key = area.key;
            }
        }
        if (best == INT64_MAX) return 0;
    }
    return device::tab.keys.PushChar(key) ? 1 : 0;
}

int WebPressKey(int code) {
    if (code < 1 || code > 255 || !device::tab.keys.Empty()) return 0;
    const auto& areas = device::tab.tapAreas;
    if (std::none_of(areas.begin(), areas.end(), [code](const device::TapArea& a) { return a.key == code; })) return 0;
    return device::tab.keys.PushChar(uint8_t(code)) ? 1 : 0;
}
