// startup.h - start-up, the title page and the end of a lesson program.
#pragma once

#include <string>

// Registers the drivers and fonts the program carries, starts graphics with
// detection and seeds the random generator. On failure it writes to the
// console and ends the program with exit code 1.
void StartGraphics();

// Writes "<label>: <message of the last graphics error>" and ends the program
// with exit code 1.
[[noreturn]] void FailGraphics(const std::string& label);

// Draws the title page, waits for Enter and wipes the screen.
void TitleScreen(const std::string& titleLine);

// Leaves graphics and ends the program with exit code 0.
[[noreturn]] void EndLesson();
