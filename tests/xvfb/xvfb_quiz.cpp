// xvfb_quiz - the Level 8 quiz at once, without the title and pages, for the
// real-window tests of what keys and faults do at a question: starts graphics
// like a lesson and runs the quiz to its score page and end.
#include "lesson8/lesson8.h"
#include "runtime/lesson_list.h"
#include "runtime/quiz.h"
#include "runtime/startup.h"

int main() {
    StartGraphics(ListedTallPages());
    RunQuiz(Lesson8Questions);
}
