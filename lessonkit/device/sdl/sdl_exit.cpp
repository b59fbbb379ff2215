// sdl_exit.cpp - the desktop backend's orderly exit: speaker off, window and
// SDL closed, then the exit code. Used by Exit, by closing the window and by
// a window destroyed from outside (exit code 0).

#include "device/device.h"
#include "device/sdl/sdl_internal.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace device::sdl {

void QuitAndExit(int code) {
    CloseAudio();
    if (AudioOpening()) {
        // The sound server holds SDL's audio: shutting SDL down would wait
        // for it. The display server closes the window with the connection.
        std::fflush(stdout);
        _exit(code);
    }
    if (WindowGone()) {
        // SDL would wait forever for the dead window to unmap: leave it be.
        std::fflush(stdout);
        std::exit(code);
    }
    DestroyWindow();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(code);
}

}  // namespace device::sdl

namespace device {

void Exit(int code) { device::sdl::QuitAndExit(code); }

}  // namespace device
