// The codes a real keyboard's presses and text put into the keyboard buffer,
// the same for every backend that reads one.
#include "device/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using device::Key;
using device::KeyBuffer;
using device::KeyOutcome;
using device::KeyPress;

// Pops until the buffer is empty, so a test can compare the whole sequence, oldest code first, and
// the buffer holds nothing afterwards. A caller that needs the codes for two checks has to keep
// the returned vector.
std::vector<int> Drain(KeyBuffer& keys) {
    std::vector<int> codes;
    while (!keys.Empty()) codes.push_back(keys.Pop());
    return codes;
}

// One row of the table: a press, the outcome PushKeyPress must return and what must then be in the
// buffer. Both are checked because None and ToggleFullscreen must also leave the buffer empty.
struct PressCase {
    const char* name;
    KeyPress press;
    KeyOutcome outcome;
    // A plain key has one entry. An extended key has two, 0 and then its own code, so Up is {0,
    // 72}. Empty means nothing may be buffered.
    std::vector<int> codes;
};

TEST(KeyMap, PressesGiveTheirCodes) {
    // The flags are positional: shift, alt, numLock, repeat. A held F11 therefore needs three
    // false values before its true. The ctrl and letter fields keep their defaults here; the Ctrl
    // test below sets them itself.
    auto press = [](Key k, bool shift = false, bool alt = false, bool numLock = false, bool repeat = false) {
        KeyPress p;
        p.key = k;
        p.shift = shift;
        p.alt = alt;
        p.numLock = numLock;
        p.repeat = repeat;
        return p;
    };
    // F1 to F10 run in sequence, 59 + 9 = 68, but F12 is 134 and does not continue that run, so it
    // has a row of its own.
    const PressCase cases[] = {
        {"Enter", press(Key::Enter), KeyOutcome::Buffered, {13}},
        {"keypad Enter", press(Key::KeypadEnter), KeyOutcome::Buffered, {13}},
        {"Shift+Enter is still Enter", press(Key::Enter, true), KeyOutcome::Buffered, {13}},
        {"Backspace", press(Key::Backspace), KeyOutcome::Buffered, {8}},
        {"Escape", press(Key::Escape), KeyOutcome::Buffered, {27}},
        {"Tab", press(Key::Tab), KeyOutcome::Buffered, {9}},
        {"Shift+Tab", press(Key::Tab, true), KeyOutcome::Buffered, {0, 15}},
        {"Up", press(Key::Up), KeyOutcome::Buffered, {0, 72}},
        {"Down", press(Key::Down), KeyOutcome::Buffered, {0, 80}},
        {"Left", press(Key::Left), KeyOutcome::Buffered, {0, 75}},
        {"Right", press(Key::Right), KeyOutcome::Buffered, {0, 77}},
        {"Home", press(Key::Home), KeyOutcome::Buffered, {0, 71}},
        {"End", press(Key::End), KeyOutcome::Buffered, {0, 79}},
        {"Page Up", press(Key::PageUp), KeyOutcome::Buffered, {0, 73}},
        {"Page Down", press(Key::PageDown), KeyOutcome::Buffered, {0, 81}},
        {"Insert", press(Key::Insert), KeyOutcome::Buffered, {0, 82}},
        {"Delete", press(Key::Delete), KeyOutcome::Buffered, {0, 83}},
        {"F1", press(Key::F1), KeyOutcome::Buffered, {0, 59}},
        {"F10", press(Key::F10), KeyOutcome::Buffered, {0, 68}},
        {"F12", press(Key::F12), KeyOutcome::Buffered, {0, 134}},
        {"keypad 7 without Num Lock is Home", press(Key::Keypad7), KeyOutcome::Buffered, {0, 71}},
        {"keypad 3 without Num Lock is Page Down", press(Key::Keypad3), KeyOutcome::Buffered, {0, 81}},
        {"keypad . without Num Lock is Delete", press(Key::KeypadPeriod), KeyOutcome::Buffered, {0, 83}},
        {"keypad 5 without Num Lock has no code", press(Key::Keypad5), KeyOutcome::None, {}},
        {"keypad 7 with Num Lock arrives as text", press(Key::Keypad7, false, false, true), KeyOutcome::None, {}},
        {"a key of no interest", press(Key::Other), KeyOutcome::None, {}},
        {"F11 switches full screen", press(Key::F11), KeyOutcome::ToggleFullscreen, {}},
        {"Alt+Enter switches full screen", press(Key::Enter, false, true), KeyOutcome::ToggleFullscreen, {}},
        {"Alt+keypad Enter too", press(Key::KeypadEnter, false, true), KeyOutcome::ToggleFullscreen, {}},
        {"a held F11 switches only once", press(Key::F11, false, false, false, true), KeyOutcome::None, {}},
        {"a held Enter is one press", press(Key::Enter, false, false, false, true), KeyOutcome::None, {}},
        {"a held arrow is one press", press(Key::Up, false, false, false, true), KeyOutcome::None, {}},
    };
    for (const PressCase& c : cases) {
        // A new buffer for each row keeps the rows independent of each other.
        KeyBuffer keys;
        EXPECT_EQ(device::PushKeyPress(c.press, keys), c.outcome) << c.name;
        EXPECT_EQ(Drain(keys), c.codes) << c.name;
    }
}

// Ctrl+letter gives the letter's control code whatever the case, from the
// letter the layout puts on the key; with Alt (AltGr) or held down it gives
// nothing, and Ctrl with a key that is no letter keeps that key's code.
TEST(KeyMap, CtrlLetterGivesItsControlCode) {
    struct Case {
        const char* name;
        // Lower case even when Shift is down, and 0 for a key that is no letter. The expected code
        // is the letter's place in the alphabet: 'c' gives 3, 'z' gives 26.
        char letter;
        bool shift, alt, repeat;
        // Other for the letter rows, so that their code can come only from the letter field.
        Key key;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Ctrl+A", 'a', false, false, false, Key::Other, {1}},
        {"Ctrl+Shift+C", 'c', true, false, false, Key::Other, {3}},
        {"Ctrl+M is 13 but no Enter key", 'm', false, false, false, Key::Other, {13}},
        {"Ctrl+Z", 'z', false, false, false, Key::Other, {26}},
        {"Ctrl+Alt+Q is AltGr: text, no code", 'q', false, true, false, Key::Other, {}},
        {"a held Ctrl+B", 'b', false, false, true, Key::Other, {}},
        {"Ctrl+Enter", 0, false, false, false, Key::Enter, {13}},
        {"Ctrl+Up", 0, false, false, false, Key::Up, {0, 72}},
    };
    for (const Case& c : cases) {
        KeyPress p;
        p.key = c.key;
        p.letter = c.letter;
        p.ctrl = true;
        p.shift = c.shift;
        p.alt = c.alt;
        p.repeat = c.repeat;
        KeyBuffer keys;
        device::PushKeyPress(p, keys);
        EXPECT_EQ(Drain(keys), c.codes) << c.name;
    }
}

// A held key: the press and its text count once; the text of each repeat is
// dropped with it; the next real press types again.
TEST(KeyMap, AutoRepeatTextIsDropped) {
    KeyBuffer keys;
    // Carries state from a press to the text that follows it, so each OnPress must come before the
    // OnText of the same key.
    device::TextAfterPress text;
    KeyPress press;
    press.letter = 'd';
    text.OnPress(press);
    text.OnText("d", keys);
    press.repeat = true;
    // Twenty repeats, each a press and then its text, must add nothing to the single 'd' already
    // buffered.
    for (int i = 0; i < 20; ++i) {
        text.OnPress(press);
        EXPECT_EQ(device::PushKeyPress(press, keys), KeyOutcome::None);
        text.OnText("d", keys);
    }
    KeyPress shift;  // a modifier's own press brings no text
    shift.repeat = false;
    // This press comes between the last repeat and the next letter, as when Shift is pressed to
    // type a capital.
    text.OnPress(shift);
    press.repeat = false;
    press.letter = 'e';
    text.OnPress(press);
    text.OnText("E", keys);
    text.OnText("x", keys);  // text without a press (an input method): typed
    EXPECT_EQ(Drain(keys), (std::vector<int>{'d', 'E', 'x'}));
}

TEST(KeyMap, TextGivesPrintableAsciiOnly) {
    KeyBuffer keys;
    // Space and ~ are the two ends of the printable range, 32 and 126.
    device::PushKeyText("aZ 3~", keys);
    // Two UTF-8 bytes, both above 127; neither may slip in as a code of its own.
    device::PushKeyText("\xc3\xa9", keys);  // é: no code
    device::PushKeyText("\t\x7f", keys);     // control characters come as key presses, not text
    EXPECT_EQ(Drain(keys), (std::vector<int>{'a', 'Z', ' ', '3', '~'}));
}

TEST(KeyMap, AFullBufferRefusesATwoCodeKeyWhole) {
    KeyBuffer keys;
    // Leaves exactly one free place, while Up needs two, for 0 and 72.
    for (int i = 0; i < KeyBuffer::Capacity - 1; ++i) keys.PushChar('x');
    KeyPress up;
    up.key = Key::Up;
    // A lone 0 would make the reader take the next key's code as its second half, so neither code
    // goes in and the outcome is the same as for a key without a code.
    EXPECT_EQ(device::PushKeyPress(up, keys), KeyOutcome::None);
    const std::vector<int> codes = Drain(keys);
    EXPECT_EQ(codes.size(), size_t(KeyBuffer::Capacity - 1));
    // The last code is still an 'x', so no 0 was left at the end.
    EXPECT_EQ(codes.back(), 'x');
}

}  // namespace
