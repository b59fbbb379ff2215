// main.cpp - the lesson10 program: the Level 10 lesson on fractions with
// different denominators, run once from its title page to its score page.
#include "lesson10/lesson10.h"
#include "runtime/program.h"

int main(int argc, char** argv) { RunLesson(argc, argv, Lesson10Title, ShowLesson10Pages, &Lesson10Questions); }
