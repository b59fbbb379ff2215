// terminal.cpp - console text and the exit on the device.
#include "console/terminal.h"

#include "device/device.h"

bool WriteLine(const std::string& text) { return device::ConsoleWrite(text + "\n"); }

void WriteStartFailure(const std::string& lines, bool displayWorks) {
    device::ConsoleWrite(lines);
    device::ReportStartFailure(lines, displayWorks);
}

void Halt(int code) { device::Exit(code); }
