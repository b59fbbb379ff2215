// lesson9.cpp - the Level 9 lesson. Its pages and quiz are still to come: for
// now the program shows its title page and ends.
#include "lesson9.h"

const char Lesson9Title[] = "Tessaly (Level 9)";

void ShowLesson9Pages() {}

const QuestionSource Lesson9Questions = {nullptr, nullptr};
