// program.cpp - a lesson program's command line and its window's name.
#include "runtime/program.h"

#include <cstring>
#include <string>

#include "console/terminal.h"
#include "console/window.h"
#include "runtime/icon.h"
#include "runtime/lesson.h"

namespace {

// The window's icon: large enough for a dock or a switcher, small enough to
// draw in a fraction of a millisecond before the window opens.
constexpr int kWindowIconSize = 64;

std::vector<uint32_t> ThisProgramsIcon(int size) {
    return DrawIcon(LessonIconShape(ThisProgram.level), ThisProgram.color, size);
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
        // Written one line at a time: after the first failure the rest are
        // not tried (the one stderr line is said already).
        bool ok = WriteLine("Usage: " + name + " [--help | --version]");
        ok = ok && WriteLine("Fractions, Level " + std::to_string(program.level) + ": " + program.summary +
                  "; pages that write themselves step by step, then a quiz of five problems.");
        ok = ok && WriteLine("Keys: Enter turns the page, A to D answer a question, Alt+Enter or F11 switches full screen; "
                  "a click or tap on a page is Enter, on a choice that choice.");
        ok = ok && WriteLine("LESSONKIT_ADAPTER=cga, cga4, ega, vga, herc, att or pc3270 shows the lesson as on that old "
                  "display adapter.");
        ok = ok && WriteLine("Language: the locale's, as gettext chooses it (LANG=fr_FR.UTF-8; LANGUAGE beside a LANG): "
                  "English, Spanish, French or German.");
        Halt(ok ? 0 : 1);
    }
}

void RunLesson(int argc, char** argv, const Lesson& lesson, const std::vector<TallPage>& tallPages) {
    AnswerCommandLine(ThisProgram, argc, argv);
    NameWindow(lesson.title, ThisProgram.id, kWindowIconSize, ThisProgramsIcon);
    RunLesson(lesson, tallPages);
}
