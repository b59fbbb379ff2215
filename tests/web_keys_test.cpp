// The browser's key events (KeyboardEvent.code and the character typed) into
// the keyboard buffer: the same codes as the desktop gives for the same keys.
#include "device/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using device::KeyBuffer;
using device::KeyOutcome;

struct EventCase {
    const char* code;      // KeyboardEvent.code
    const char* text;      // the character the key types, or ""
    bool shift, alt, numLock;
    KeyOutcome outcome;
    std::vector<int> codes;
};

constexpr KeyOutcome B = KeyOutcome::Buffered;
constexpr KeyOutcome N = KeyOutcome::None;
constexpr KeyOutcome F = KeyOutcome::ToggleFullscreen;

TEST(WebKeys, BrowserKeyEventsGiveTheDesktopsCodes) {
    const EventCase cases[] = {
        // Keys with a code of their own, whatever the browser calls their character.
        {"Enter", "", false, false, false, B, {13}},
        {"NumpadEnter", "", false, false, false, B, {13}},
        {"Backspace", "", false, false, false, B, {8}},
        {"Escape", "", false, false, false, B, {27}},
        {"ArrowUp", "", false, false, false, B, {0, 72}},
        {"ArrowDown", "", false, false, false, B, {0, 80}},
        {"ArrowLeft", "", false, false, false, B, {0, 75}},
        {"ArrowRight", "", false, false, false, B, {0, 77}},
        {"Home", "", false, false, false, B, {0, 71}},
        {"End", "", false, false, false, B, {0, 79}},
        {"PageUp", "", false, false, false, B, {0, 73}},
        {"PageDown", "", false, false, false, B, {0, 81}},
        {"Insert", "", false, false, false, B, {0, 82}},
        {"Delete", "", false, false, false, B, {0, 83}},
        // The display's keys never reach the program.
        {"Enter", "", false, true, false, F, {}},
        {"NumpadEnter", "", false, true, false, F, {}},
        {"F11", "", false, false, false, F, {}},
        // Characters: letters in either case, digits, punctuation, space.
        {"KeyA", "a", false, false, false, B, {'a'}},
        {"KeyA", "A", true, false, false, B, {'A'}},
        {"KeyD", "d", false, false, false, B, {'d'}},
        {"Digit5", "5", false, false, false, B, {'5'}},
        {"Slash", "/", false, false, false, B, {'/'}},
        {"Space", " ", false, false, false, B, {' '}},
        // The keypad: navigation without Num Lock, digits with it.
        {"Numpad7", "", false, false, false, B, {0, 71}},
        {"Numpad2", "", false, false, false, B, {0, 80}},
        {"Numpad0", "", false, false, false, B, {0, 82}},
        {"NumpadDecimal", "", false, false, false, B, {0, 83}},
        {"Numpad7", "7", false, false, true, B, {'7'}},
        {"NumpadDecimal", ".", false, false, true, B, {'.'}},
        // The browser's keys: focus, reload, history.
        {"Tab", "", false, false, false, N, {}},
        {"Tab", "", true, false, false, N, {}},
        {"F1", "", false, false, false, N, {}},
        {"F5", "", false, false, false, N, {}},
        {"F12", "", false, false, false, N, {}},
        {"ArrowLeft", "", false, true, false, N, {}},
        {"KeyD", "d", false, true, false, N, {}},
        // Keys without a code.
        {"ShiftLeft", "", true, false, false, N, {}},
        {"F13", "", false, false, false, N, {}},
        {"F1x", "", false, false, false, N, {}},
        {"Numpad10", "", false, false, false, N, {}},
        {"KeyE", "\xc3\xa9", false, false, false, N, {}},  // not ASCII
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " \"" + c.text + "\"" + (c.shift ? " shift" : "") +
                     (c.alt ? " alt" : "") + (c.numLock ? " numlock" : ""));
        KeyBuffer keys;
        EXPECT_EQ(device::web::TakeKeyEvent(c.code, c.text, c.shift, false, c.alt, c.numLock, false, keys), c.outcome);
        std::vector<int> codes;
        while (!keys.Empty()) codes.push_back(keys.Pop());
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(WebKeys, HeldKeysRepeatNothing) {
    KeyBuffer keys;
    EXPECT_EQ(device::web::TakeKeyEvent("KeyB", "b", false, false, false, false, true, keys), KeyOutcome::None);
    EXPECT_EQ(device::web::TakeKeyEvent("Digit7", "7", false, false, false, false, true, keys), KeyOutcome::None);
    EXPECT_EQ(device::web::TakeKeyEvent("Enter", "", false, false, true, false, true, keys), KeyOutcome::None);
    EXPECT_EQ(device::web::TakeKeyEvent("F11", "", false, false, false, false, true, keys), KeyOutcome::None);
    EXPECT_TRUE(keys.Empty());
}

// Ctrl with an answer letter gives its control code, whichever letter the
// layout puts on the key; Ctrl with any other key is the browser's (Ctrl+R
// reloads, Ctrl+W closes the tab); with Alt too (AltGr) the key types its
// own character; a held Ctrl+letter is one try.
TEST(WebKeys, CtrlLetterGivesItsControlCode) {
    struct CtrlCase {
        const char* code;
        const char* text;
        bool shift, alt, repeat;
        std::vector<int> codes;
    };
    const CtrlCase cases[] = {
        {"KeyA", "a", false, false, false, {1}},
        {"KeyD", "D", true, false, false, {4}},
        {"KeyQ", "a", false, false, false, {1}},   // a layout with A on that key
        {"KeyC", "", false, false, false, {3}},    // no character reported
        {"KeyA", "q", false, false, false, {}},    // a layout with Q on the A key
        {"KeyR", "r", false, false, false, {}},
        {"KeyZ", "Z", true, false, false, {}},
        {"Enter", "", false, false, false, {}},
        {"Tab", "", false, false, false, {}},
        {"Digit1", "1", false, false, false, {}},
        {"KeyQ", "@", false, true, false, {'@'}},  // AltGr
        {"KeyB", "b", false, false, true, {}},     // auto-repeat
    };
    for (const CtrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " \"" + c.text + "\"");
        KeyBuffer keys;
        device::web::TakeKeyEvent(c.code, c.text, c.shift, true, c.alt, false, c.repeat, keys);
        std::vector<int> codes;
        while (!keys.Empty()) codes.push_back(keys.Pop());
        EXPECT_EQ(codes, c.codes);
    }
}

}  // namespace
