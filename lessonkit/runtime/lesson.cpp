// lesson.cpp - the fixed sequence every lesson program runs.
#include "runtime/lesson.h"

#include "runtime/page.h"
#include "runtime/quiz.h"
#include "runtime/startup.h"

void ShowPages(const Lesson& lesson) {
    for (void (*page)() : lesson.pages) ShowPage(page);
}

void RunLesson(const Lesson& lesson, const std::vector<TallPage>& tallPages) {
    StartGraphics(tallPages);
    TitleScreen(lesson.title);
    ShowPages(lesson);
    // The pointer is tested before its GenerateQuestion; when either is null the quiz is skipped
    // and the lesson goes from its pages straight to EndLesson.
    if (lesson.questions && lesson.questions->GenerateQuestion) RunQuiz(*lesson.questions);
    EndLesson();
}
