// window.h - how the desktop names the program's window: its title, its
// class (which ties it to its menu entry) and its icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Names the window before graphics starts. `icon` draws the icon at `iconSize`
// pixels (0xAARRGGBB, row by row) when a backend shows one, so that one
// without a window icon spends nothing on it.
void NameWindow(const std::string& title, const std::string& className, int iconSize,
                std::vector<uint32_t> (*icon)(int size));
