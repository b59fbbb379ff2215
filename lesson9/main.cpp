// main.cpp - the lesson9 program: the Level 9 lesson on multiplying and
// dividing fractions, run once from its title page to its score page.
#include "lesson9/lesson9.h"
#include "runtime/program.h"

int main(int argc, char** argv) { RunLesson(argc, argv, Lesson9Title, ShowLesson9Pages, &Lesson9Questions); }
