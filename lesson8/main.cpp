// main.cpp - the lesson8 program: the Level 8 lesson on mixed numbers, run
// once from its title page to its score page.
#include "lesson8/lesson8.h"
#include "runtime/program.h"

int main(int argc, char** argv) { RunLesson(argc, argv, Lesson8Title, ShowLesson8Pages, &Lesson8Questions); }
