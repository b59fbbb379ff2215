// sdl_state.cpp - the desktop backend's state in one record (gSdl, with a
// record per file, sdl_internal.h) and Reset, which starts it afresh.
//
// A program runs the backend once and never resets it. Tests and tools that
// drive parts of the backend begin with Reset, so each starts as a program
// does.

#include "device/sdl/sdl_internal.h"

namespace device::sdl {

Backend gSdl;

void Reset() {
    ResetWindow();
    ResetX11();
    gSdl.console = ConsoleState{};
    gSdl.events = EventsState{};
    gSdl.keys = KeysState{};
    gSdl.taps = TapsState{};
}

}  // namespace device::sdl
