// headless_device.cpp - the device contract on a memory screen, scripted keys
// and a virtual clock (see headless.h).
#include "device/headless/headless.h"

#include <png.h>

#include <map>

#include "device/keybuffer.h"
#include "device/taps.h"

namespace headless {
namespace {

constexpr uint32_t StartTime = 9u * 60 * 60 * 100;  // 09:00:00.00

// One key as it enters the keyboard buffer: a character, or 0 and a scan code;
// or, scheduled, a tap at (x, y) that types the key of the area there.
struct Key {
    // True makes the key two codes in the buffer, 0 and then `code`; false makes it the single
    // character `code`. Both are ignored when `tap` is set.
    bool scan = false;
    uint8_t code = 0;
    bool tap = false;
    int x = 0, y = 0;
};

// Everything the control functions and the device functions share. Each default below is also the
// value Reset() restores, so a new field needs an initialiser that suits a fresh device.
struct State {
    bool displayAvailable = true;
    int screenW = 0, screenH = 0;  // SetScreenSize
    // Borrowed from the program, not copied: a reader sees the pixels and palette as they are at
    // that moment.
    const device::Framebuffer* screen = nullptr;
    device::KeyBuffer keys;
    std::multimap<uint32_t, Key> scheduled;  // equal times keep insertion order
    std::string consoleInput;
    // Offset in consoleInput of the first character not yet read.
    std::size_t consoleRead = 0;
    std::string consoleOutput;
    std::string startFailure;
    device::WindowName windowName;
    uint32_t now = StartTime;
    std::vector<Recorded> record;
    std::vector<Tone> tones;
    bool speakerOn = false;
    std::vector<device::TapArea> tapAreas;
    std::vector<std::string> said;
    Score score;
    std::vector<device::AnswerRecord> answers;
    void (*keyWaitHook)(void*) = nullptr;
    void* keyWaitContext = nullptr;
    void (*recordHook)(void*) = nullptr;
    void* recordContext = nullptr;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State state;
    return state;
}

std::vector<Key> ParseKeys(const std::string& codes) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // A zero takes the next character as its scan code: the codes 'a', 0, 72, 'b' give three
        // keys, 'a', scan 72 and 'b'. A zero at the very end has no partner and becomes a plain
        // key of code 0.
        if (codes[i] == '\0' && i + 1 < codes.size()) {
            keys.push_back({true, static_cast<uint8_t>(codes[++i])});
        } else {
            keys.push_back({false, static_cast<uint8_t>(codes[i])});
        }
    }
    return keys;
}

void Push(const Key& key) {
    if (key.tap) {
        uint8_t code = 0;
        // The area is looked up on delivery, not when the tap was scheduled, so areas set in
        // between count. A tap outside them types nothing.
        if (device::TapKeyAt(S().tapAreas, key.x, key.y, code)) S().keys.PushChar(code);
        return;
    }
    // A full buffer refuses the key; it is lost, as on a PC.
    if (key.scan) {
        S().keys.PushScan(key.code);
    } else {
        S().keys.PushChar(key.code);
    }
}

// Moves every scheduled key whose time has come into the keyboard buffer.
void DeliverDueKeys() {
    auto& scheduled = S().scheduled;
    // The map is sorted by time, so the loop can stop at the first key still ahead. Times of day
    // are compared as plain numbers: one smaller than the current time counts as already passed.
    while (!scheduled.empty() && scheduled.begin()->first <= S().now) {
        Push(scheduled.begin()->second);
        scheduled.erase(scheduled.begin());
    }
}

// Records an event, and tells the record hook.
void Keep(const device::TraceEvent& event) {
    // Appended before the hook runs, so the hook finds this event last in the record.
    S().record.push_back({event, S().now});
    if (S().recordHook != nullptr) S().recordHook(S().recordContext);
}

// `field` selects which member of the event receives `value`; without it the event carries only
// its kind.
void Note(device::TraceEvent::Kind kind, int device::TraceEvent::*field = nullptr, int value = 0) {
    device::TraceEvent event;
    event.kind = kind;
    if (field != nullptr) event.*field = value;
    Keep(event);
}

// The recorder of the graphics library's events (device/trace.h), installed
// when the program starts.
[[maybe_unused]] const bool kRecorderInstalled = (device::SetTraceSink(Keep), true);

// Ends the tone that sounds, if any.
void Silence() {
    // While speakerOn is true, the last entry of tones is the one sounding, so back() is valid
    // here.
    if (S().speakerOn) {
        S().tones.back().stop = S().now;
        S().speakerOn = false;
    }
}

}  // namespace

// This also drops both hooks and forgets the open screen. The trace sink is not part of State and
// stays installed.
void Reset() { S() = State{}; }

void SetDisplayAvailable(bool available) { S().displayAvailable = available; }

void SetScreenSize(int w, int h) { S().screenW = w, S().screenH = h; }

void PushKeys(const std::string& codes) {
    for (const Key& key : ParseKeys(codes)) Push(key);
}

void PushScanKey(uint8_t scan) { Push({true, scan}); }

void ScheduleKeys(uint32_t atCentis, const std::string& codes) {
    // Times wrap at midnight: 8640005 is stored as 5.
    for (const Key& key : ParseKeys(codes)) S().scheduled.emplace(atCentis % DayCentis, key);
}

void SetConsoleInput(const std::string& text) {
    S().consoleInput = text;
    S().consoleRead = 0;
}

std::string ConsoleOutput() { return S().consoleOutput; }

std::string StartFailureReported() { return S().startFailure; }

const device::WindowName& WindowNamed() { return S().windowName; }

void SetClock(int hour, int minute, int second, int hundredths) {
    const int64_t t = ((int64_t{hour} * 60 + minute) * 60 + second) * 100 + hundredths;
    // The second addition brings negative totals into the day: one hundredth before midnight, t =
    // -1, becomes 8639999. Keys that are now due wait for the next delivery.
    S().now = static_cast<uint32_t>(((t % DayCentis) + DayCentis) % DayCentis);
}

uint32_t Now() { return S().now; }

const std::vector<Recorded>& Record() { return S().record; }

void ClearRecord() { S().record.clear(); }

std::vector<Tone> Tones() { return S().tones; }

bool SpeakerOn() { return S().speakerOn; }

const device::Framebuffer* Screen() { return S().screen; }

bool SavePng(const std::string& path) {
    const device::Framebuffer* fb = S().screen;
    if (fb == nullptr || fb->width <= 0 || fb->height <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(fb->width) * fb->height;
    // The loop below reads width times height pixels, so a shorter buffer is refused first.
    if (fb->pixels.size() < count) return false;

    std::vector<png_byte> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        // The low four bits of a pixel choose one of the 16 palette entries, which hold red, green
        // and blue from the high byte down.
        const uint32_t color = fb->palette[fb->pixels[i] & 15];
        rgb[3 * i + 0] = static_cast<png_byte>(color >> 16);
        rgb[3 * i + 1] = static_cast<png_byte>(color >> 8);
        rgb[3 * i + 2] = static_cast<png_byte>(color);
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(fb->width);
    image.height = static_cast<png_uint_32>(fb->height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng derive it from the width and format, which matches the tightly
    // packed rows of `rgb`.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

const std::vector<device::TapArea>& TapAreas() { return S().tapAreas; }

void ScheduleTap(uint32_t atCentis, int x, int y) {
    Key tap;
    tap.tap = true;
    tap.x = x;
    tap.y = y;
    S().scheduled.emplace(atCentis % DayCentis, tap);
}

bool Tap(int x, int y) {
    uint8_t key = 0;
    // The result tells whether an area holds the point; a full buffer can still drop the key.
    if (!device::TapKeyAt(S().tapAreas, x, y, key)) return false;
    Push({false, key});
    return true;
}

const std::vector<std::string>& Said() { return S().said; }

Score ReportedScore() { return S().score; }

const std::vector<device::AnswerRecord>& ReportedAnswers() { return S().answers; }

void SetKeyWaitHook(void (*hook)(void* ctx), void* ctx) {
    S().keyWaitHook = hook;
    S().keyWaitContext = ctx;
}

void SetRecordHook(void (*hook)(void* ctx), void* ctx) {
    S().recordHook = hook;
    S().recordContext = ctx;
}

}  // namespace headless

namespace device {

using headless::S;

bool DisplayAvailable() { return S().displayAvailable; }

bool ScreenSize(int& w, int& h) {
    w = S().screenW, h = S().screenH;
    return w > 0 && h > 0;
}

// Only the address is kept, so the framebuffer must outlive the open display.
bool OpenDisplay(const Framebuffer* fb) {
    if (!S().displayAvailable || fb == nullptr) return false;
    S().screen = fb;
    return true;
}

void CloseDisplay() { S().screen = nullptr; }

void NameWindow(const WindowName& name) { S().windowName = name; }

// The graphics library reports each frame through Trace; recording it here
// too would count every frame twice.
void PresentFrame() {}

uint8_t ReadKey() {
    // The hook runs before the buffer is examined, so keys it pushes or schedules can satisfy this
    // same read.
    if (S().keyWaitHook != nullptr) S().keyWaitHook(S().keyWaitContext);
    headless::DeliverDueKeys();
    // The delivery above removed everything due, so the earliest entry left lies ahead and the
    // jump cannot turn the clock back.
    if (S().keys.Empty() && !S().scheduled.empty()) {
        // Waiting for a key: the clock runs on to the next key's arrival.
        S().now = S().scheduled.begin()->first;
        headless::DeliverDueKeys();
    }
    if (S().keys.Empty()) throw headless::OutOfKeys{};
    // One code per call: a key without a character takes two reads, 0 and then its scan code, and
    // leaves two Key events.
    const uint8_t code = S().keys.Pop();
    headless::Note(TraceEvent::Key, &TraceEvent::code, code);
    return code;
}

// The clock does not move here, so a polling loop must also read the clock or sleep before a
// scheduled key can arrive.
bool KeyPressed() {
    headless::DeliverDueKeys();
    return !S().keys.Empty();
}

void SetTapAreas(const std::vector<TapArea>& areas) { S().tapAreas = areas; }

void SayText(const std::string& words) { S().said.push_back(words); }

// The headless device says nothing aloud: the words' language is the lesson's.
void SetWordsLanguage(const std::string&) {}

void ReportScore(int score, int total, const std::string& rating) {
    S().score = {true, score, total, rating};
}

void ReportAnswer(const AnswerRecord& answer) { S().answers.push_back(answer); }

// Returns the time before the step, and delivers keys for that time only; a key due one hundredth
// later arrives at the next delivery. The step lets a loop that polls the clock finish.
uint32_t ClockCentis() {
    headless::DeliverDueKeys();
    const uint32_t t = S().now;
    S().now = (t + 1) % headless::DayCentis;
    return t;
}

// The virtual clock as it stands: a time stamp moves it on by nothing.
uint32_t StampCentis() { return S().now; }

void SleepUntilCentis(uint32_t centis) {
    // Noted before the clock moves, so the event bears the time the sleep began and the target as
    // it was asked for.
    headless::Note(TraceEvent::Sleep, &TraceEvent::until, static_cast<int>(centis));
    centis %= headless::DayCentis;
    // Distance forward to the target, across midnight if need be: from 8639900 to 100 it is 200,
    // and the clock moves. From 1000 to 900 it is 8639900, more than half a day, so the target
    // counts as past and the clock stays.
    const uint32_t ahead = (centis + headless::DayCentis - S().now) % headless::DayCentis;
    if (ahead > 0 && ahead <= headless::DayCentis / 2) S().now = centis;
    headless::DeliverDueKeys();
}

void Sound(int hertz) {
    headless::Note(TraceEvent::Sound, &TraceEvent::hertz, hertz);
    // Ends the previous tone at the moment the new one starts, and must come before the push,
    // because Silence() stamps the last entry.
    headless::Silence();
    S().tones.push_back({hertz, S().now, 0});
    S().speakerOn = true;
}

void NoSound() {
    headless::Note(TraceEvent::NoSound);
    headless::Silence();
}

bool ConsoleWrite(const std::string& text) {
    S().consoleOutput += text;
    return true;
}

void ReportStartFailure(const std::string& text, bool) { S().startFailure += text; }

// The line's text is discarded; only the offset moves past its newline. With "a\nb" it goes from 0
// to 2, then to 3, the end, where it stays.
void ConsoleReadLine() {
    const std::string& input = S().consoleInput;
    const std::size_t end = input.find('\n', S().consoleRead);
    S().consoleRead = end == std::string::npos ? input.size() : end + 1;
}

// The tone is closed and the screen released before the throw, since nothing after it runs. The
// rest of the state remains for the test to examine.
void Exit(int code) {
    headless::Silence();
    CloseDisplay();
    throw headless::ProgramExit{code};
}

}  // namespace device
