// taps.h - which tap area a point of the picture is in: the one hit test
// every backend uses to turn a tap or click into a key.
#pragma once

#include <vector>

#include "device/device.h"

namespace device {

// The key of the first area in `areas` that holds the framebuffer pixel
// (x, y); false when none does.
inline bool TapKeyAt(const std::vector<TapArea>& areas, int x, int y, uint8_t& key) {
    for (const TapArea& area : areas) {
        const Rect& r = area.rect;
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            key = area.key;
            return true;
        }
    }
    return false;
}

}  // namespace device
