// keyboard.cpp - keys from the device's keyboard buffer.
#include "console/keyboard.h"

#include <cstdint>

#include "device/device.h"
#include "graph/graph.h"

void WaitForEnter() {
    if (!GraphicsActive()) {
        device::ConsoleReadLine();
        return;
    }
    for (;;) {
        const uint8_t code = device::ReadKey();
        if (code == 13) return;
        if (code == 0) device::ReadKey();  // the scan code of a key without a character
    }
}

char ReadKey() { return static_cast<char>(device::ReadKey()); }

bool KeyPressed() { return device::KeyPressed(); }
