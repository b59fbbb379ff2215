// sdl_state.cpp - the desktop backend's state in one record (gSdl, with a
// record per file, sdl_internal.h) and Reset, which starts it afresh.
//
// A program runs the backend once, from its start, and never resets it.
// Tests that drive parts of the backend in one process begin with Reset, so
// each starts as a program does: no window, no audio device, no watchdog,
// our signal handlers not installed, SDL not started.

#include "device/sdl/sdl_internal.h"

namespace device::sdl {

Backend gSdl;

void Reset() {
    // The speaker off before the watchdog that would switch it off on a
    // signal ends; the signals' own actions back once no watchdog runs.
    ResetAudio();
    StopWatchdog();
    ResetSignals();
    ResetWindow();
    ResetX11();
    ResetSpeech();
    if (SDL_WasInit(0) != 0) SDL_Quit();
    gSdl.console = ConsoleState{};
    gSdl.events = EventsState{};
    gSdl.keys = KeysState{};
    gSdl.taps = TapsState{};
}

}  // namespace device::sdl
