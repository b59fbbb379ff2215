// program_test.cpp - a lesson program's command line, its window's name and
// its icon, on the headless device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "runtime/language.h"
#include "test_support.h"
#include "runtime/icon.h"
#include "runtime/lesson.h"
#include "runtime/program.h"

// What the build writes for a lesson program, here for the Level 9 lesson.
const ProgramInfo ThisProgram = {"lesson9", "fraction-lesson9", "1.0.0",
                                 "A whole number times a fraction, multiplying fractions, dividing by a fraction", 9,
                                 0x2A7A3B};

namespace {

// Splits on newlines and keeps blank lines as empty strings. A tail without its newline is marked,
// so "a\nb" gives "a" and "b (no line end)" and a missing final newline fails the comparison;
// empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start) + " (no line end)");
    return lines;
}

TEST(CommandLine, VersionAndHelpAnswerBeforeGraphicsAndEndWithZero) {
    ResetLessonkit();
    const char* version[] = {"lesson9", "--version"};
    EXPECT_EQ(ExitCodeOf([&] { AnswerCommandLine(ThisProgram, 2, version); }), 0);
    EXPECT_EQ(headless::ConsoleOutput(), "lesson9 (fraction lessons) 1.0.0\n");
    EXPECT_TRUE(headless::Record().empty()) << "nothing of graphics ran";
    EXPECT_EQ(headless::Screen(), nullptr);

    ResetLessonkit();
    // LC_ALL outranks the other locale variables, so the English wording below holds whatever LANG
    // the machine running the tests has.
    setenv("LC_ALL", "C", 1);
    const char* help[] = {"lesson9", "--help"};
    EXPECT_EQ(ExitCodeOf([&] { AnswerCommandLine(ThisProgram, 2, help); }), 0);
    const std::vector<std::string> lines = Lines(headless::ConsoleOutput());
    // This has to stop the test, since the checks below index lines[0] to lines[5].
    ASSERT_EQ(lines.size(), 6u) << headless::ConsoleOutput();
    EXPECT_EQ(lines[0], "Usage: lesson9 [--help | --version]");
    EXPECT_NE(lines[1].find("Level 9"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(ThisProgram.summary), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Enter"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("LESSONKIT_ADAPTER"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("LESSONKIT_SOUND=off"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("LANG="), std::string::npos) << lines[5];
    EXPECT_TRUE(headless::Record().empty());
    // The environment belongs to the whole process, so a value left here would carry over into
    // later tests.
    unsetenv("LC_ALL");
}

// --help speaks the locale's language, as the lesson would: its summary too.
TEST(CommandLine, HelpIsInTheLocalesLanguage) {
    // A null pointer means the variable is unset. The rows cover LANG alone, LANGUAGE=de choosing
    // German although LANG is C.UTF-8, and LC_ALL=es_ES winning over LANG=de_DE.
    const struct {
        const char *lcAll, *lang, *language;
        const char* code;
        const char* usage;
    } cases[] = {
        {nullptr, "fr_FR.UTF-8", nullptr, "fr", "Utilisation\u00a0: lesson9 [--help | --version]"},
        {nullptr, "C.UTF-8", "de", "de", "Aufruf: lesson9 [--help | --version]"},
        {"es_ES.UTF-8", "de_DE.UTF-8", nullptr, "es", "Uso: lesson9 [--help | --version]"},
    };
    for (const auto& c : cases) {
        ResetLessonkit();
        // Each case sets or unsets all four variables, so nothing leaks in from the case before or
        // from the caller's shell. LC_MESSAGES is unset throughout because it would outrank LANG.
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"LC_ALL", c.lcAll}, {"LANG", c.lang},
                                          {"LANGUAGE", c.language}, {"LC_MESSAGES", nullptr}})
            value != nullptr ? setenv(name, value, 1) : unsetenv(name);
        const char* help[] = {"lesson9", "--help"};
        EXPECT_EQ(ExitCodeOf([&] { AnswerCommandLine(ThisProgram, 2, help); }), 0);
        const std::vector<std::string> lines = Lines(headless::ConsoleOutput());
        ASSERT_EQ(lines.size(), 6u) << headless::ConsoleOutput();
        EXPECT_EQ(lines[0], c.usage) << c.code;
        const char* summary = TranslationIn(c.code, ThisProgram.summary);
        // A null summary must end the test here, because find() below needs a real string.
        ASSERT_NE(summary, nullptr) << c.code;
        EXPECT_NE(lines[1].find(summary), std::string::npos) << lines[1];
    }
    for (const char* name : {"LC_ALL", "LANG", "LANGUAGE"}) unsetenv(name);
    // Clearing the variables does not by itself undo a language already chosen, and other tests
    // compare English text.
    SetLanguage("en");
}

TEST(CommandLine, AnyOtherArgumentsLeaveTheLessonToRun) {
    struct Case {
        std::vector<const char*> argv;
    };
    // Options count only when spelled exactly and placed first: "--version=2" and "--Help" do not
    // match, nor does "--version" after "extra".
    const Case cases[] = {
        {{"lesson9"}},
        {{"lesson9", "--verbose"}},
        {{"lesson9", "-h"}},
        {{"lesson9", "--version=2"}},
        {{"lesson9", "--Help"}},
        {{"lesson9", "extra", "--version"}},
        {{"lesson9", ""}},
    };
    for (const Case& c : cases) {
        ResetLessonkit();
        const int argc = static_cast<int>(c.argv.size());
        // Here -1 stands for a call that returned instead of ending the program. The vector has no
        // closing null pointer, unlike main's argv, so argc alone bounds what may be read.
        EXPECT_EQ(ExitCodeOf([&] { AnswerCommandLine(ThisProgram, argc, c.argv.data()); }), -1)
            << (argc > 1 ? c.argv[1] : "(none)");
        EXPECT_EQ(headless::ConsoleOutput(), "");
    }
}

// The program's entry names its window after the lesson before the display
// opens, and then runs the lesson as always.
TEST(CommandLine, TheLessonNamesItsWindowThenRuns) {
    ResetLessonkit();
    setenv("LESSONKIT_ADAPTER", "vga", 1);
    // The Enter key is queued before the run because RunLesson does not come back to the test
    // until the lesson has ended.
    headless::PushKeys("\r");
    // A writable array, since argv holds char* and a string literal does not convert to that.
    char name[] = "lesson9";
    char* argv[] = {name, nullptr};
    static const Lesson lesson = {"Tessaly (Level 9)", {}, nullptr};
    EXPECT_EQ(ExitCodeOf([&] { RunLesson(1, argv, lesson, {}); }), 0);
    const device::WindowName& window = headless::WindowNamed();
    EXPECT_EQ(window.title, "Tessaly (Level 9)");
    EXPECT_EQ(window.className, "fraction-lesson9");
    ASSERT_GT(window.iconSize, 0);
    ASSERT_NE(window.icon, nullptr);
    // window.icon is called with a size and returns the pixels, which must equal a drawing made
    // from ThisProgram's level and colour. The two ASSERTs above keep a null icon from being
    // called.
    EXPECT_EQ(window.icon(window.iconSize), DrawIcon(LessonIconShape(9), 0x2A7A3B, window.iconSize));
    bool titleDrawn = false;
    // The window's name alone would not show that the lesson ran, so its title must also appear
    // among the texts drawn.
    for (const headless::Recorded& r : headless::Record())
        titleDrawn |= r.event.kind == device::TraceEvent::Text && r.event.text == "Tessaly (Level 9)";
    EXPECT_TRUE(titleDrawn);
}

// ---- the icon ----

uint32_t Alpha(uint32_t p) { return p >> 24; }

// At each size every listed lesson's icon is its tile with its number in
// white standing large in the middle, and transparent corners.
TEST(Icon, ANumberInWhiteStandsLargeOnTheLessonsTile) {
    struct Case {
        int level;
        uint32_t color;
    };
    const Case cases[] = {LISTED_LESSON_ICONS};
    for (int size : {48, 256}) {
        for (const Case& c : cases) {
            const std::vector<uint32_t> icon = DrawIcon(LessonIconShape(c.level), c.color, size);
            // Checked before the lambda below indexes the pixels row by row.
            ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
            auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y) * size + x]; };
            SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(size));
            EXPECT_EQ(Alpha(at(0, 0)), 0u);
            EXPECT_EQ(Alpha(at(size - 1, size - 1)), 0u);
            // Pixels carry alpha in the top byte while the listed colour has none, so 0x2A7A3B is
            // expected as 0xFF2A7A3B. At size 48 the point is (24, 4).
            EXPECT_EQ(at(size / 2, size / 12), 0xFF000000 | c.color) << "the tile's colour above the number";
            // The white ink's box: the number stands over two fifths of the height.
            int left = size, right = -1, top = size, bottom = -1, white = 0;
            // The box starts inside out, so the first white pixel sets all four sides. Only opaque
            // pure white counts, which leaves blended edge pixels out.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (at(x, y) == 0xFFFFFFFF) {
                        ++white;
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            // Without any white pixel the box would still be inside out and the measurements below
            // would mean nothing.
            ASSERT_GT(white, 0);
            EXPECT_GE(bottom - top + 1, size * 2 / 5);
            // For a centred box left + right equals size - 1. The sum doubles any shift, so at
            // size 48 the allowance of 4 means 2 pixels off centre.
            EXPECT_LE(std::abs((left + right) - (size - 1)), size / 12) << "centred across";
            EXPECT_LE(std::abs((top + bottom) - (size - 1)), size / 12) << "centred down";
            EXPECT_GT(left, size / 10) << "clear of the tile's edge";
            EXPECT_LT(right, size - size / 10);
        }
    }
}

TEST(Icon, TheScalableDrawingHasTheSameTileAndStrokes) {
    const IconShape shape = LessonIconShape(10);
    // With no strokes, the count below could match as zero against zero.
    ASSERT_FALSE(shape.strokes.empty());
    const std::string svg = IconSvg(shape, 0xB7410E);
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg;
    EXPECT_NE(svg.find("fill=\"#B7410E\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#FFFFFF\""), std::string::npos);
    std::size_t moves = 0;
    // Counts one capital M, an absolute move, per stroke, starting from the first path data.
    // Searching from at + 1 steps past the previous hit, so the loop moves on.
    for (std::size_t at = svg.find(" d=\""); (at = svg.find('M', at + 1)) != std::string::npos;) ++moves;
    EXPECT_EQ(moves, shape.strokes.size());
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
