// lessons.h - every lesson the build makes, for the tests that run them all:
// the lessons of lessons.txt (ListedLessons) and the lesson template of
// examples/ (ExampleLessons), so a new lesson is tested as soon as it is
// listed; and the cases and fixture of a test that runs each of them on a
// screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "runtime/lesson.h"
#include "runtime/lesson_list.h"
#include "runtime/quiz.h"
#include "test_support.h"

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

// One lesson on one screen, and with `language` in that language ("en", or
// a catalogue the programs carry); without, in the language the tests run in.
struct LessonOnScreen {
    size_t lesson;  // index into Lessons()
    const char* adapter;
    const char* language = nullptr;
};

inline void PrintTo(const LessonOnScreen& c, std::ostream* os) {
    *os << Lessons()[c.lesson].name << " on " << c.adapter;
    if (c.language != nullptr) *os << " in " << c.language;
}

// The case's name: "Level8_vga", with its language "Level8_vga_fr".
inline std::string LessonCaseName(const testing::TestParamInfo<LessonOnScreen>& info) {
    const LessonOnScreen& c = info.param;
    return Lessons()[c.lesson].name + "_" + c.adapter + (c.language != nullptr ? std::string("_") + c.language : "");
}

// Every lesson on every adapter, in each of `languages` (by default in the
// language the tests run in alone).
inline std::vector<LessonOnScreen> EveryLessonOnEveryScreen(const std::vector<const char*>& languages = {nullptr}) {
    std::vector<LessonOnScreen> cases;
    for (size_t i = 0; i < Lessons().size(); ++i)
        for (const AdapterCase& a : AllAdapters())
            for (const char* language : languages) cases.push_back({i, a.setting, language});
    return cases;
}

// A test that runs a lesson's program on the screen of its case: every layer
// as at a program's start and the case's adapter chosen (LESSONKIT_ADAPTER);
// afterwards no key-wait hook is left and every layer is reset again.
class LessonProgramTest : public testing::TestWithParam<LessonOnScreen> {
protected:
    void SetUp() override {
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", GetParam().adapter, 1);
    }
    void TearDown() override {
        headless::SetKeyWaitHook(nullptr, nullptr);
        ResetLessonkit();
    }
    const LessonEntry& lesson() const { return Lessons()[GetParam().lesson]; }
    // The program chooses its language from the locale, as on a desktop: the
    // case's language first in LANGUAGE, beside a locale that is not C.
    static void ChooseLanguageByLocale(const char* language) {
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANGUAGE", language, 1);
        setenv("LANG", "xx_XX.UTF-8", 1);
    }
};
