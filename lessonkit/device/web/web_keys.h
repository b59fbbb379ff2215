// web_keys.h - the browser's key events into the keyboard buffer, with the
// codes every backend gives (keymap.h). Plain C++, so that it is tested
// natively as well.
#pragma once

#include "device/keybuffer.h"
#include "device/keymap.h"

namespace device::web {

// The browser's name of a physical key (KeyboardEvent.code, such as "Enter",
// "ArrowUp", "F5", "Numpad7") as a Key; Key::Other for every other key.
Key KeyOfCode(const char* code);

// Whether a key event belongs to the browser and never reaches the lesson:
// Tab and Shift+Tab (they move the focus between the page's controls), the
// function keys but F11 (F5 reloads, F6 goes to the address bar...),
// Ctrl with any key but the answer letters A to D, and Alt with any key but
// Enter (Alt+Left goes back). Ctrl and Alt together are AltGr, which types a
// character, and so are the lesson's.
bool BrowsersKey(const char* code, const char* text, bool ctrl, bool alt);

// One key event: `code` as above, `text` the character the key types (UTF-8)
// or "" for a key that types none. Puts its codes into `keys`, or tells that
// it is the display's full-screen key; a browser's key (above) gives none.
// With Ctrl held, A to D give their control codes (the letter is the one
// the key types, else the key's own).
KeyOutcome TakeKeyEvent(const char* code, const char* text, bool shift, bool ctrl, bool alt, bool numLock,
                        bool repeat, KeyBuffer& keys);

}  // namespace device::web
