// lesson.h - a lesson as its folder declares it, and the whole life of a
// lesson program.
#pragma once

#include <vector>

struct QuestionSource;  // quiz.h

// A page that needs most of a tall screen, as its lesson tells the text
// scaler: from the top of the screen (pages start at y = 5) down to the foot
// of its last line, `lines` line heights (TextHeight + 5) of Triplex `size`
// and `pixels` more. A lesson with such pages lists them in its folder's
// tall_pages.h as `LessonNTallPages`; the build combines those of every
// listed lesson (ListedTallPages, lesson_list.h).
// In the translations, whose prose is broken by measured width, the page may
// take more lines: `translatedLines` in the longest of them (0: as many as in
// English).
struct TallPage {
    int size;
    double lines;
    int pixels;
    double translatedLines = 0;
};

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
