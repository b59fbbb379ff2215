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

// One key event: `code` as above, `text` the character the key types (UTF-8)
// or "" for a key that types none. Puts its codes into `keys`, or tells that
// it is the display's full-screen key. With Ctrl held, a letter key gives
// its control code (the letter is the one it types, else the key's own).
KeyOutcome TakeKeyEvent(const char* code, const char* text, bool shift, bool ctrl, bool alt, bool numLock,
                        bool repeat, KeyBuffer& keys);

}  // namespace device::web
