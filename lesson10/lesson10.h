// lesson10.h - the Level 10 lesson: its title, its introduction pages and its
// questions.
#pragma once

#include "runtime/quiz.h"

extern const char Lesson10Title[];
void ShowLesson10Pages();
extern const QuestionSource Lesson10Questions;
