// program.h - what a lesson program says about itself: its version and help
// on the command line, and the title, class and icon of its window. Each
// program's build writes its ThisProgram (cmake/program_info.cpp.in), from the
// same facts as its menu entry, manual page and metainfo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/lesson.h"

struct ProgramInfo {
    const char* name;     // "lesson9": the command
    const char* id;       // "fraction-lesson9": menu entry, window class and icon
    const char* version;  // "1.0.0"
    const char* summary;  // what the lesson teaches, one line
    int level;            // 9: the number on the icon
    uint32_t color;       // the icon's tile, 0xRRGGBB
};

// The program's own, written by the build.
extern const ProgramInfo ThisProgram;

// Answers `--version` ("lesson9 (fraction lessons) 1.0.0") and `--help` as
// the first argument: the text on the console, then the end of the program
// with exit code 0, before anything of graphics starts. Any other arguments,
// or none, return at once: the lesson runs as it always does.
void AnswerCommandLine(const ProgramInfo& program, int argc, const char* const* argv);

// The lesson program's entry: the command line answered, the window named
// after the lesson (its title line, its class, its icon), then RunLesson.
[[noreturn]] void RunLesson(int argc, char** argv, const Lesson& lesson, const std::vector<TallPage>& tallPages);
