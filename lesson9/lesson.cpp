// lesson.cpp - the Level 9 lesson as its program runs it.
#include "lesson9/lesson9.h"

const Lesson Lesson9 = {
    "Tessaly (Level 9)",
    {ShowLesson9Page1, ShowLesson9Page2, ShowLesson9Page3, ShowLesson9Page4, ShowLesson9Page5, ShowLesson9Instructions},
    &Lesson9Questions,
};
