// lesson.cpp - the Level 8 lesson as its program runs it.
#include "lesson8/lesson8.h"

const Lesson Lesson8 = {
    "Tessaly (Level 8)",
    {ShowLesson8Page1, ShowLesson8Page2, ShowLesson8Page3, ShowLesson8Page4, ShowLesson8Instructions},
    &Lesson8Questions,
};
