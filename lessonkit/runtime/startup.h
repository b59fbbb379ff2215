// startup.h - start-up, the title page and the end of a lesson program.
#pragma once

#include <string>
#include <vector>

#include "graph/graph.h"
#include "runtime/tall_page.h"

// What the text scaler must leave room for on every screen that can hold
// them: each tall page down to the foot of its last line in `language` ("en",
// or a translation: the longest of them), and below it the footer's band.
std::vector<TextBudget> TextBudgetFor(const std::vector<TallPage>& tallPages, const std::string& language = "en");

// Chooses the language from the locale (ChooseLanguage, language.h),
// registers the drivers and fonts the program carries, hands the tall pages
// in that language to the text scaler (TextBudgetFor), starts graphics with detection and
// seeds the random generator. On failure it writes to the console and ends
// the program with exit code 1.
void StartGraphics(const std::vector<TallPage>& tallPages);

// Writes "<label>: <message of the last graphics error>" and ends the program
// with exit code 1.
[[noreturn]] void FailGraphics(const std::string& label);

// Draws the title page, waits for Enter and wipes the screen.
void TitleScreen(const std::string& titleLine);

// Leaves graphics and ends the program with exit code 0.
[[noreturn]] void EndLesson();
