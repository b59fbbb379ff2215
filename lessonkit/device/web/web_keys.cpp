// web_keys.cpp - the browser's key events into the keyboard buffer (see
// web_keys.h).
#include "device/web/web_keys.h"

#include <cctype>
#include <cstring>

namespace device::web {

Key KeyOfCode(const char* code) {
    static const struct {
        const char* name;
        Key key;
    } kNamed[] = {
        {"Enter", Key::Enter}, {"NumpadEnter", Key::KeypadEnter}, {"Backspace", Key::Backspace},
        {"Tab", Key::Tab}, {"Escape", Key::Escape}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Home", Key::Home}, {"End", Key::End},
        {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Insert", Key::Insert},
        {"Delete", Key::Delete}, {"NumpadDecimal", Key::KeypadPeriod},
    };
    for (const auto& n : kNamed)
        if (std::strcmp(code, n.name) == 0) return n.key;
    // F1 to F12
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int f = 0;
        if (code[2] == 0) {
            f = code[1] - '0';
        } else if (code[1] == '1' && code[2] >= '0' && code[2] <= '2' && code[3] == 0) {
            f = 10 + code[2] - '0';
        }
        if (f > 0) return Key(int(Key::F1) + f - 1);
    }
    // Numpad0 to Numpad9
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == 0)
        return Key(int(Key::Keypad0) + code[6] - '0');
    return Key::Other;
}

namespace {

// The letter a key types in the layout ('a' to 'z'): its text when that is
// one ASCII letter, else the physical key's ("KeyA" to "KeyZ"), else 0.
char LetterOf(const char* code, const char* text) {
    if (text[0] != 0 && text[1] == 0) {
        const char c = char(std::tolower(static_cast<unsigned char>(text[0])));
        if (c >= 'a' && c <= 'z') return c;
    }
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return char(code[3] - 'A' + 'a');
    return 0;
}

}  // namespace

bool BrowsersKey(const char* code, const char* text, bool ctrl, bool alt) {
    const Key key = KeyOfCode(code);
    if (key == Key::Tab) return true;
    if (key >= Key::F1 && key <= Key::F12 && key != Key::F11) return true;
    if (ctrl && alt) return false;  // AltGr
    if (ctrl) {
        const char letter = LetterOf(code, text);
        return letter < 'a' || letter > 'd';
    }
    if (alt) return key != Key::Enter && key != Key::KeypadEnter;
    return false;
}

KeyOutcome TakeKeyEvent(const char* code, const char* text, bool shift, bool ctrl, bool alt, bool numLock,
                        bool repeat, KeyBuffer& keys) {
    if (BrowsersKey(code, text, ctrl, alt)) return KeyOutcome::None;
    KeyPress press;
    press.key = KeyOfCode(code);
    press.letter = LetterOf(code, text);
    press.shift = shift;
    press.ctrl = ctrl;
    press.alt = alt;
    press.numLock = numLock;
    press.repeat = repeat;
    const KeyOutcome outcome = PushKeyPress(press, keys);
    // A held key's repeats type nothing either.
    if (outcome != KeyOutcome::None || text[0] == 0 || repeat) return outcome;
    // A key with a character of its own (a letter, a digit, the keypad's
    // digits with Num Lock on) arrives as that character.
    if (static_cast<unsigned char>(text[0]) < 32 || static_cast<unsigned char>(text[0]) >= 127) return outcome;
    PushKeyText(text, keys);
    return KeyOutcome::Buffered;
}

}  // namespace device::web
