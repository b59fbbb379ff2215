// lesson_list.h - the lessons named in lessons.txt, for the programs, tests
// and tools that take every lesson: the build generates ListedLessons()
// (library lesson_list) and ListedTallPages() (library lesson_tall_pages,
// which holds no lesson's code) from the lessons' own declarations.
#pragma once

#include <vector>

#include "runtime/lesson.h"

struct ListedLesson {
    int number;            // 8: the program lesson8, its pictures in lesson8/
    const char* about;     // what it teaches, in one line
    const Lesson* lesson;
};

// The listed lessons, in the list's order.
const std::vector<ListedLesson>& ListedLessons();

// The tall pages of every listed lesson (TallPage, tall_page.h), for the text
// scaler of every program.
const std::vector<TallPage>& ListedTallPages();
