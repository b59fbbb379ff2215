// sdl_keys.cpp - the desktop backend's keyboard: SDL key and text events into
// the keyboard buffer (with the codes keymap.h gives every backend), and the
// two keyboard waits.

#include "device/clock.h"
#include "device/device.h"
#include "device/keybuffer.h"
#include "device/keymap.h"
#include "device/sdl/sdl_internal.h"

namespace device::sdl {
namespace {

Key KeyOf(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2: return Key::Enter;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
    default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        return Key(int(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    }
    return Key::Other;
}

}  // namespace

void OnKeyEvent(const SDL_Event& ev) {
    if (ev.type == SDL_TEXTINPUT) {
        gSdl.keys.text.OnText(ev.text.text, gSdl.keys.keys);
        return;
    }
    if (ev.type != SDL_KEYDOWN) return;
    const SDL_Keysym& k = ev.key.keysym;
    KeyPress press;
    press.key = KeyOf(k.scancode);
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) press.letter = char('a' + (k.sym - SDLK_a));
    press.shift = (k.mod & KMOD_SHIFT) != 0;
    press.ctrl = (k.mod & KMOD_CTRL) != 0;
    press.alt = (k.mod & (KMOD_ALT | KMOD_MODE)) != 0;
    press.numLock = (k.mod & KMOD_NUM) != 0;
    press.repeat = ev.key.repeat != 0;
    gSdl.keys.text.OnPress(press);
    if (PushKeyPress(press, gSdl.keys.keys) == KeyOutcome::ToggleFullscreen) ToggleFullscreen();
    // Anything else either arrives as text (SDL_TEXTINPUT) or has no code.
}

void PushTappedKey(uint8_t code) { gSdl.keys.keys.PushChar(code); }

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

uint8_t ReadKey() {
    if (!WindowOpen()) return ReadConsoleKey();
    for (;;) {
        // The picture first (the title's first frame goes out before the new
        // window's events are taken), again if an event asks for it.
        PresentIfChanged();
        Pump();
        PresentIfChanged();
        KeyBuffer& keys = gSdl.keys.keys;
        if (!keys.Empty()) return keys.Pop();
        WaitEvents(-1);  // until an event: a key, the window's, or another thread's
    }
}

bool KeyPressed() {
    KeysState& k = gSdl.keys;
    PresentIfChanged();
    Pump();
    PresentIfChanged();
    if (!k.keys.Empty()) return true;
    // Polled in a loop: sleep a little between looks (about 100 a second).
    const int64_t now = MonoNs();
    if (WindowOpen() && now - k.lastEmptyPollNs < 20'000'000) {
        WaitEvents(now + 10'000'000);
        PresentIfChanged();
    }
    k.lastEmptyPollNs = MonoNs();
    return !k.keys.Empty();
}

}  // namespace device
