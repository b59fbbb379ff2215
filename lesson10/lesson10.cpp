// lesson10.cpp - the Level 10 lesson. Its pages and quiz are still to come: for
// now the program shows its title page and ends.
#include "lesson10/lesson10.h"

const char Lesson10Title[] = "Tessaly (Level 10)";

void ShowLesson10Pages() {}

const QuestionSource Lesson10Questions = {nullptr, nullptr};
