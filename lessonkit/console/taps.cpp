// taps.cpp - tap targets as the device's tap areas.
#include "console/taps.h"

#include <cstdint>

#include "device/device.h"

void SetTapTargets(const std::vector<TapTarget>& targets) {
    std::vector<device::TapArea> areas;
    areas.reserve(targets.size());
    for (const TapTarget& t : targets)
        areas.push_back({device::Rect{t.x1, t.y1, t.x2, t.y2}, static_cast<uint8_t>(t.key)});
    device::SetTapAreas(areas);
}
