// lesson.h - a lesson as its folder declares it, and the whole life of a
// lesson program.
#pragma once

#include <vector>

#include "runtime/tall_page.h"

struct QuestionSource;  // quiz.h

// What a lesson is made of. Each lesson folder defines one, `LessonN`, which
// its program runs and the tests and tools find through the list of lessons
// (lesson_list.h).
struct Lesson {
    const char* title;               // the title page's line, "Tessaly (Level 8)"
    std::vector<void (*)()> pages;   // the introduction pages and the instructions page, in order
    const QuestionSource* questions; // the quiz's questions; null: the lesson ends after its pages
};

// Shows the lesson's pages in order, each on as many screens as it takes
// (ShowPage); returns when the last one has wiped the screen.
void ShowPages(const Lesson& lesson);

// Starts graphics with the text sized for `tallPages` (those of every listed
// lesson, so that all lessons share one text size on a screen), shows the
// title page, runs the lesson's pages, then the quiz and its score page, and
// ends the program. Never returns.
[[noreturn]] void RunLesson(const Lesson& lesson, const std::vector<TallPage>& tallPages);
