// fit.h - where a 4:3 picture goes on a screen or window of any shape.
#pragma once

#include <cstdint>

namespace device {

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle that fits in `outW` x `outH`, centred.
inline Placement Fit43(int outW, int outH) {
    int w = outW, h = outH;
    if (int64_t(outW) * 3 > int64_t(outH) * 4) {
        w = int(int64_t(outH) * 4 / 3);
    } else {
        h = int(int64_t(outW) * 3 / 4);
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

}  // namespace device
