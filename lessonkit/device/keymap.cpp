// keymap.cpp - key presses to keyboard-buffer codes (see keymap.h).
#include "device/keymap.h"

namespace device {

int ScanCode(const KeyPress& p) {
    switch (p.key) {
    case Key::Up: return 72;
    case Key::Down: return 80;
    case Key::Left: return 75;
    case Key::Right: return 77;
    case Key::Home: return 71;
    case Key::End: return 79;
    case Key::PageUp: return 73;
    case Key::PageDown: return 81;
    case Key::Insert: return 82;
    case Key::Delete: return 83;
    case Key::F12: return 134;
    default: break;
    }
    if (p.key >= Key::F1 && p.key <= Key::F10) return 59 + (int(p.key) - int(Key::F1));
    // The keypad without Num Lock: its navigation keys (with Num Lock its
    // digits arrive as text).
    if (!p.numLock) {
        switch (p.key) {
        case Key::Keypad7: return 71;
        case Key::Keypad8: return 72;
        case Key::Keypad9: return 73;
        case Key::Keypad4: return 75;
        case Key::Keypad6: return 77;
        case Key::Keypad1: return 79;
        case Key::Keypad2: return 80;
        case Key::Keypad3: return 81;
        case Key::Keypad0: return 82;
        case Key::KeypadPeriod: return 83;
        default: break;
        }
    }
    return 0;
}

KeyOutcome PushKeyPress(const KeyPress& p, KeyBuffer& keys) {
    // A key held down: its repeats are no new presses.
    if (p.repeat) return KeyOutcome::None;
    const bool enter = p.key == Key::Enter || p.key == Key::KeypadEnter;
    // The display's own keys: never passed to the program.
    if ((enter && p.alt) || p.key == Key::F11) return KeyOutcome::ToggleFullscreen;
    // Ctrl+letter: its control code (no text comes with it). With Alt too it
    // is AltGr on some layouts, which types text of its own.
    if (p.ctrl && !p.alt && p.letter >= 'a' && p.letter <= 'z') {
        return keys.PushChar(uint8_t(p.letter - 'a' + 1)) ? KeyOutcome::Buffered : KeyOutcome::None;
    }
    bool pushed = false;
    switch (p.key) {
    case Key::Enter:
    case Key::KeypadEnter: pushed = keys.PushChar(13); break;
    case Key::Backspace: pushed = keys.PushChar(8); break;
    case Key::Escape: pushed = keys.PushChar(27); break;
    case Key::Tab:
        // Shift+Tab is a key without a character, as a PC keyboard gives it.
        pushed = p.shift ? keys.PushScan(15) : keys.PushChar(9);
        break;
    default:
        if (const int scan = ScanCode(p)) pushed = keys.PushScan(uint8_t(scan));
        break;
    }
    return pushed ? KeyOutcome::Buffered : KeyOutcome::None;
}

void PushKeyText(const char* utf8, KeyBuffer& keys) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8); *c; ++c) {
        if (*c >= 32 && *c < 127) keys.PushChar(*c);  // ASCII only
    }
}

}  // namespace device
