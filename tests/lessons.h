// lessons.h - every lesson the build makes, for the tests that run them all:
// the lessons of lessons.txt (ListedLessons) and the lesson template of
// examples/ (ExampleLessons), so a new lesson is tested as soon as it is
// listed.
#pragma once

#include <string>
#include <vector>

#include "runtime/lesson.h"
#include "runtime/lesson_list.h"
#include "runtime/quiz.h"

// The lessons built from examples/ but not listed (generated, like
// ListedLessons, by the tests' CMakeLists.txt).
const std::vector<ListedLesson>& ExampleLessons();

struct LessonEntry {
    std::string name;     // "Level8": names the test cases
    const Lesson* record;  // what its program runs
    // The record's parts, for short reading.
    std::vector<void (*)()> pages;
    const QuestionSource* questions;
    const char* title;
};

inline LessonEntry Entry(const std::string& name, const Lesson* record) {
    return {name, record, record->pages, record->questions, record->title};
}

inline const std::vector<LessonEntry>& Lessons() {
    static const std::vector<LessonEntry> lessons = [] {
        std::vector<LessonEntry> all;
        for (const ListedLesson& l : ListedLessons()) all.push_back(Entry("Level" + std::to_string(l.number), l.lesson));
        for (const ListedLesson& l : ExampleLessons()) all.push_back(Entry("Example" + std::to_string(l.number), l.lesson));
        return all;
    }();
    return lessons;
}
