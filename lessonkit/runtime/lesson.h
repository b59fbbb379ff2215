// lesson.h - the whole life of a lesson program.
#pragma once

#include <string>

struct QuestionSource;  // quiz.h

// Starts graphics, shows the title page, runs the level's introduction pages,
// then the quiz and its score page, and ends the program. Never returns.
// A level without a quiz yet passes a source without operations (or null):
// the lesson then ends after its pages.
[[noreturn]] void RunLesson(const std::string& titleLine, void (*introductionPages)(),
                            const QuestionSource* questions);
