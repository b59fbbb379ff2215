// main.cpp - the lesson9 program: the Level 9 lesson on multiplying and
// dividing fractions, run once from its title page to its score page.
#include "lesson9/lesson9.h"
#include "runtime/lesson.h"

int main() { RunLesson(Lesson9Title, ShowLesson9Pages, &Lesson9Questions); }
