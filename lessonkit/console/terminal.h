// terminal.h - the text console beside the screen, and the program's end
// with its exit code.
#pragma once

#include <string>

// Writes one line of text to the console; false when it could not be
// written (already said on the error output).
bool WriteLine(const std::string& text);

// Ends the program with `code`, the speaker off.
[[noreturn]] void Halt(int code);
