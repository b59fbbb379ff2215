// The Level 10 program.
#include "lesson10/lesson10.h"
#include "runtime/lesson.h"

int main() { RunLesson(Lesson10Title, ShowLesson10Pages, &Lesson10Questions); }
