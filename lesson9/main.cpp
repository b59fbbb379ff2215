// The Level 9 program.
#include "lesson9.h"
#include "runtime/lesson.h"

int main() { RunLesson(Lesson9Title, ShowLesson9Pages, &Lesson9Questions); }
