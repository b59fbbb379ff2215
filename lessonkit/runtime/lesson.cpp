// lesson.cpp - the fixed sequence every lesson program runs.
#include "runtime/lesson.h"

#include "runtime/quiz.h"
#include "runtime/startup.h"

void RunLesson(const std::string& titleLine, void (*introductionPages)(), const QuestionSource* questions) {
    StartGraphics();
    TitleScreen(titleLine);
    if (introductionPages) introductionPages();
    if (questions && questions->GenerateQuestion) RunQuiz(*questions);
    EndLesson();
}
