// lessons.h - every lesson built so far, for the tests that run them all
// (lessons_test.cpp). A new lesson adds one entry to Lessons().
#pragma once

#include <vector>

#include "lesson10/lesson10.h"
#include "lesson8/lesson8.h"
#include "lesson9/lesson9.h"
#include "runtime/quiz.h"

struct LessonEntry {
    const char* name;                // "Level8": names the test cases
    void (*showPages)();             // all pages in one run, as RunLesson shows them
    std::vector<void (*)()> pages;   // the same pages one by one, in order
    const QuestionSource* questions;
    const char* title;               // the title line RunLesson shows
};

inline const std::vector<LessonEntry>& Lessons() {
    static const std::vector<LessonEntry> lessons = {
        {"Level8", ShowLesson8Pages,
         {ShowLesson8Page1, ShowLesson8Page2, ShowLesson8Page3, ShowLesson8Page4, ShowLesson8Instructions},
         &Lesson8Questions, Lesson8Title},
        {"Level9", ShowLesson9Pages,
         {ShowLesson9Page1, ShowLesson9Page2, ShowLesson9Page3, ShowLesson9Page4, ShowLesson9Page5,
          ShowLesson9Instructions},
         &Lesson9Questions, Lesson9Title},
        {"Level10", ShowLesson10Pages,
         {ShowLesson10Page1, ShowLesson10Page2, ShowLesson10Page3, ShowLesson10Page4, ShowLesson10Instructions},
         &Lesson10Questions, Lesson10Title},
    };
    return lessons;
}
