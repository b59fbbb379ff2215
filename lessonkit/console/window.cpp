// window.cpp - the window's name handed to the device.
#include "console/window.h"

#include "device/device.h"

void NameWindow(const std::string& title, const std::string& className, int iconSize,
                std::vector<uint32_t> (*icon)(int size)) {
    device::WindowName name;
    name.title = title;
    name.className = className;
    name.iconSize = iconSize;
    name.icon = icon;
    device::NameWindow(name);
}
