// program.cpp - a lesson program's command line and its window's name.
#include "runtime/program.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "console/terminal.h"
#include "console/window.h"
#include "runtime/icon.h"
#include "runtime/language.h"
#include "runtime/lesson.h"

namespace {

// The window's icon: large enough for a dock or a switcher, small enough to
// draw in a fraction of a millisecond before the window opens.
constexpr int kWindowIconSize = 64;

// Takes nothing but a size, the form in which WindowName's icon is set below, so level and colour
// have to come from the global ThisProgram.
std::vector<uint32_t> ThisProgramsIcon(int size) {
    return DrawIcon(LessonIconShape(ThisProgram.level), ThisProgram.color, size);
}

// `text` with each {name} of `values` replaced by its value.
std::string Filled(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values)
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, std::strlen(name), value);
    return text;
}

}  // namespace

void AnswerCommandLine(const ProgramInfo& program, int argc, const char* const* argv) {
    if (argc < 2 || argv[1] == nullptr) return;
    const std::string name = program.name;
    if (std::strcmp(argv[1], "--version") == 0) {
        // An answer that could not be written is a failure (exit code 1), with
        // its one line on stderr from the console.
        Halt(WriteLine(name + " (fraction lessons) " + program.version) ? 0 : 1);
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        // In the locale's language, as the lesson would speak. Written one
        // line at a time: after the first failure the rest are not tried
        // (the one stderr line is said already).
        ChooseLanguage();
        const std::string level = std::to_string(program.level);
        bool ok = WriteLine(Filled(Tr("Usage: {program} [--help | --version]"), {{"{program}", name}}));
        // TRANSLATORS: {summary} is the lesson's summary, as on the index of the lessons.
        ok = ok && WriteLine(Filled(Tr("Fractions, Level {level}: {summary}; pages that write themselves step by step, "
                                       "then a quiz of five problems."),
                                    {{"{level}", level}, {"{summary}", Tr(program.summary)}}));
        ok = ok && WriteLine(Tr("Keys: Enter turns the page, A to D answer a question, Alt+Enter or F11 switches full "
                                "screen; a click or tap on a page is Enter, on a choice that choice."));
        ok = ok && WriteLine(Tr("LESSONKIT_ADAPTER=cga, cga4, ega, vga, herc, att or pc3270 shows the lesson as on that "
                                "old display adapter."));
        ok = ok && WriteLine(Tr("LESSONKIT_SOUND=off silences the lesson; its pace stays the same."));
        ok = ok && WriteLine(Tr("Language: the locale's, as gettext chooses it (LANG=fr_FR.UTF-8; LANGUAGE beside a "
                                "LANG): English, Spanish, French, German, Italian or Portuguese."));
        Halt(ok ? 0 : 1);
    }
}

void RunLesson(int argc, char** argv, const Lesson& lesson, const std::vector<TallPage>& tallPages) {
    AnswerCommandLine(ThisProgram, argc, argv);
    NameWindow(lesson.title, ThisProgram.id, kWindowIconSize, ThisProgramsIcon);
    RunLesson(lesson, tallPages);
}
