// terminal.h - the text console beside the screen, and the program's end
// with its exit code.
#pragma once

#include <string>

// Writes one line of text to the console; false when it could not be
// written (already said on the error output).
bool WriteLine(const std::string& text);

// Writes the lines that say why the program could not start to the console,
// and tells whoever started it (device::ReportStartFailure: the error
// output, a message box for a program started from a menu). `displayWorks`:
// the failure is not the display's own.
void WriteStartFailure(const std::string& lines, bool displayWorks);

// Ends the program with `code`, the speaker off.
[[noreturn]] void Halt(int code);
