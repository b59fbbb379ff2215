// startup.h - start-up, the title page and the end of a lesson program.
#pragma once

#include <string>

#include "graph/graph.h"

// The tallest pages of the three lessons, which the text scale must leave
// room for on every screen that can hold them: each entry is a page's height
// down to the foot of its last line, and below it the footer's band.
extern const TextBudget TallestPages[];
extern const int TallestPageCount;

// Registers the drivers and fonts the program carries, hands the tallest
// pages to the text scaler, starts graphics with detection and seeds the
// random generator. On failure it writes to the
// console and ends the program with exit code 1.
void StartGraphics();

// Writes "<label>: <message of the last graphics error>" and ends the program
// with exit code 1.
[[noreturn]] void FailGraphics(const std::string& label);

// Draws the title page, waits for Enter and wipes the screen.
void TitleScreen(const std::string& titleLine);

// Leaves graphics and ends the program with exit code 0.
[[noreturn]] void EndLesson();
