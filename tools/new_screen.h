// new_screen.h - whether the headless device's screen shows something other
// than the picture last taken of it: the tools take one picture of each
// screen a run waits on, not one of every key read.
#pragma once

#include <algorithm>
#include <iterator>

#include "device/device.h"
#include "device/headless/headless.h"

// The screen, when it is open and differs from `last` (in its size, pixels
// or palette); `last` becomes a copy of it. nullptr when no screen is open
// or it stands as last taken.
inline const device::Framebuffer* NewScreen(device::Framebuffer& last) {
    const device::Framebuffer* screen = headless::Screen();
    if (screen == nullptr) return nullptr;
    if (screen->width == last.width && screen->height == last.height && screen->pixels == last.pixels &&
        std::equal(std::begin(screen->palette), std::end(screen->palette), std::begin(last.palette)))
        return nullptr;
    last = *screen;
    return screen;
}
