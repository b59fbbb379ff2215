// lesson.cpp - the Level 10 lesson as its program runs it.
#include "lesson10/lesson10.h"

const Lesson Lesson10 = {
    "Tessaly (Level 10)",
    {ShowLesson10Page1, ShowLesson10Page2, ShowLesson10Page3, ShowLesson10Page4, ShowLesson10Instructions},
    &Lesson10Questions,
};
