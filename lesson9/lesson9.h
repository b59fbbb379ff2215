// lesson9.h - the Level 9 lesson: its title, its introduction pages and its
// questions.
#pragma once

#include "runtime/quiz.h"

extern const char Lesson9Title[];
void ShowLesson9Pages();
extern const QuestionSource Lesson9Questions;
