// lesson-snapshots: runs one lesson on the headless device with a key script
// and writes a PNG of every screen the lesson waits on.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "console/random.h"
#include "graph/graph.h"
#include "runtime/lesson.h"
#include "runtime/lesson_list.h"
#include "runtime/quiz.h"
#include "tools/docs_pictures.h"
#include "tools/new_screen.h"

// The lessons the tool runs: those of lessons.txt, or in the example lessons'
// build of the tool (example-snapshots, tests/CMakeLists.txt) those of
// examples/, whose docs tree holds their runs alone.
#ifdef SNAPSHOT_EXAMPLES
const std::vector<ListedLesson>& ExampleLessons();
// Both branches must define the same four names, since the rest of the file uses them without
// testing SNAPSHOT_EXAMPLES again. This one is a bare function name; the uses add the parentheses
// to call it.
#define SNAPSHOT_LESSONS ExampleLessons
#define SNAPSHOT_TOOL "example-snapshots"
#define SNAPSHOT_LIST "examples/"
constexpr bool kDigitSheets = false;
#else
#define SNAPSHOT_LESSONS ListedLessons
// A macro and not a constant, because it is joined to neighbouring string literals in Usage and in
// the printf formats, which the compiler does only with literals.
#define SNAPSHOT_TOOL "lesson-snapshots"
#define SNAPSHOT_LIST "lessons.txt"
constexpr bool kDigitSheets = true;
#endif

namespace {

// Backslashes are doubled for the compiler, so a script example written here with two shows one in
// the help. The text goes out through fputs or as a %s argument, not as a format string.
const char Usage[] =
    "usage: " SNAPSHOT_TOOL " --lesson N --keys SCRIPT --out DIR\n"
    "                        [--adapter ADAPTER] [--seed N]\n"
    "       " SNAPSHOT_TOOL " --docs DIR\n"
    "       " SNAPSHOT_TOOL " --check DIR\n"
    "       " SNAPSHOT_TOOL " --list\n"
    "\n"
    "--lesson N is the number of a lesson of " SNAPSHOT_LIST " (--list shows them).\n"
    "Runs the lesson on the headless device. Each time the lesson waits for a key\n"
    "and the screen differs from the last picture written, the screen is written\n"
    "to DIR/page-01.png, page-02.png, ... (earlier page-*.png files in DIR are\n"
    "removed first); then the next key of the script is typed. The run stops when\n"
    "the lesson ends or waits for a key after the script has run out. The lesson\n"
    "speaks the language of the locale, as on a desktop (LC_ALL=de, LANG=fr_FR...).\n"
    "\n"
    "SCRIPT: each character is one key, except\n"
    "  \\n  \\r  {Enter}  or a line break    Enter\n"
    "  \\\\  a backslash         \\{  an opening brace\n"
    "  {Esc} {Tab} {Backspace}            those keys\n"
    "  {Up} {Down} {Left} {Right}         arrow keys (keys without a character)\n"
    "  e.g. --keys '\\n\\n\\n\\nAbCd\\n'\n"
    "\n"
    "--adapter  the display adapter the lesson detects: cga, cga4, ega, vga, herc,\n"
    "           att, pc3270 or none (sets LESSONKIT_ADAPTER; without it the\n"
    "           environment's value holds, and else vga is detected)\n"
    "--seed N   starts the virtual clock N hundredths after 09:00:00.00; the lesson\n"
    "           seeds its random problems from the clock, so N picks the problems\n"
    "\n"
    "--docs DIR   writes the pictures of the docs tree (docs/snapshots): for each\n"
    "             lesson DIR/lessonN/page-01.png ..., every screen of one run on vga\n"
    "             with --seed 0, Enter typed at every footer and a, b, c, d in turn\n"
    "             in the quiz; the same runs on cga and cga4 in DIR/cga/lessonN/ and\n"
    "             DIR/cga4/lessonN/; and DIR/digits/ADAPTER.png, the ten digits of\n"
    "             sizes 2, 3 and 4 on each adapter, magnified to the adapter's pixel\n"
    "             shape\n"
    "--check DIR  makes the same pictures and compares them with those in DIR,\n"
    "             pixel by pixel; lists every picture that differs\n"
    "--list       prints a line for each lesson: its number, its number of pages\n"
    "             before the quiz and its title line, separated by tabs\n"
    "\n"
    "Exit status: the lesson's exit code (0 also when the script ran out),\n"
    "1 when a file cannot be written or (--check) a picture differs, 2 for a bad\n"
    "command line.\n";

// The parsed command line of a single-lesson run. A null lesson and an empty out mean that the
// option was not given, which ParseOptions tests at its end.
struct Options {
    // Points at a lesson of the list, which keeps it; nothing here frees it.
    const Lesson* lesson = nullptr;
    std::vector<std::string> keys;  // each a key in headless::PushKeys coding
    std::filesystem::path out;
    // Empty leaves LESSONKIT_ADAPTER as the environment has it.
    std::string adapter;
    // Tells --seed 0, which sets the clock to 09:00:00.00, from no --seed at all, where main does
    // not set the clock.
    bool hasSeed = false;
    uint32_t seed = 0;
};

// A type of its own, so that main can answer a bad command line with the usage text and status 2,
// apart from failures during the run, which give 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns the script into one string per key, read from left to right. For example, a{Up}\n becomes
// three entries: "a", the two bytes NUL and H, and "\r". Throws UsageError, with a position
// counted from 1, for an escape or a brace name it does not know.
std::vector<std::string> ParseScript(const std::string& script) {
    struct Named {
        const char* name;
        std::string codes;
    };
    // The arrow keys are two bytes starting with NUL, so their strings are built with an explicit
    // length; built from the bare literal they would end at the NUL and come out empty.
    const Named named[] = {
        {"{Enter}", "\r"},
        {"{Esc}", "\x1b"},
        {"{Tab}", "\t"},
        {"{Backspace}", "\b"},
        {"{Up}", std::string("\0H", 2)},
        {"{Down}", std::string("\0P", 2)},
        {"{Left}", std::string("\0K", 2)},
        {"{Right}", std::string("\0M", 2)},
    };
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '\n' || c == '\r') {
            keys.push_back("\r");
        } else if (c == '\\') {
            // A backslash at the very end of the script gets NUL as its next character, which
            // matches no escape and so ends in the error below.
            const char next = i + 1 < script.size() ? script[i + 1] : '\0';
            if (next == 'n' || next == 'r') {
                keys.push_back("\r");
            } else if (next == '\\' || next == '{') {
                keys.push_back(std::string(1, next));
            } else {
                throw UsageError("--keys: unknown escape at position " + std::to_string(i + 1));
            }
            // Skips the character after the backslash, which is already dealt with.
            ++i;
        } else if (c == '{') {
            bool found = false;
            for (const Named& n : named) {
                // compare stops at the end of the script, so a cut-off name such as {Es is just
                // unequal and reaches the error below. Case counts: {esc} is unknown too.
                if (script.compare(i, std::string::traits_type::length(n.name), n.name) == 0) {
                    keys.push_back(n.codes);
                    // Leaves i on the closing brace, and the loop's ++i steps past it: {Esc} has 5
                    // characters, so i grows by 4 here and by 1 there.
                    i += std::string::traits_type::length(n.name) - 1;
                    found = true;
                    break;
                }
            }
            if (!found) throw UsageError("--keys: unknown key name at position " + std::to_string(i + 1));
        } else {
            keys.push_back(std::string(1, c));
        }
    }
    return keys;
}

// Reads the options as name and value pairs in any order; a repeated option overrides the earlier
// one. Throws UsageError for a bad or missing option, but for help prints the usage and exits the
// program itself.
Options ParseOptions(int argc, char** argv) {
    Options options;
    // Kept apart from options.keys because an empty script is allowed: --keys '' is given, yet
    // yields no keys.
    bool haveKeys = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        // Tested before the name is looked at, since all the options left take a value; an unknown
        // option in last place is therefore reported as lacking its value.
        if (i + 1 >= argc) throw UsageError(arg + ": missing value");
        const std::string value = argv[++i];
        if (arg == "--lesson") {
            std::string numbers;
            for (const ListedLesson& entry : SNAPSHOT_LESSONS()) {
                // The loop goes on after a match so that numbers holds the full list for the error
                // message, such as "1, 2, 3".
                if (value == std::to_string(entry.number)) options.lesson = entry.lesson;
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(entry.number);
            }
            if (options.lesson == nullptr) throw UsageError("--lesson: one of " + numbers + ", not " + value);
        } else if (arg == "--keys") {
            options.keys = ParseScript(value);
            haveKeys = true;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--adapter") {
            options.adapter = value;
        } else if (arg == "--seed") {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            // strtoul stops at the first character that is no digit, so 12x leaves end on the x
            // and is refused.
            if (value.empty() || *end != '\0') throw UsageError("--seed: not a number: " + value);
            // The remainder keeps the seed below one day's count of hundredths, so larger numbers
            // wrap round to a time offset within a day.
            options.seed = static_cast<uint32_t>(seed % headless::DayCentis);
            options.hasSeed = true;
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    if (options.lesson == nullptr) throw UsageError("--lesson is required");
    if (!haveKeys) throw UsageError("--keys is required");
    if (options.out.empty()) throw UsageError("--out is required");
    return options;
}

// The run's state, reached by the key-wait hook.
struct Run {
    // Borrowed from main, whose Options outlive the run.
    const Options* options = nullptr;
    std::size_t nextKey = 0;
    // Pictures written so far; the next file is numbered one higher. It grows after a successful
    // save, so the numbers have no gaps.
    int pages = 0;
    // The picture last written, to tell whether the screen has changed.
    device::Framebuffer last;
};

// Runs at the start of every key read: snapshots a changed screen, then types
// the next key of the script when none is waiting.
void OnKeyWait(void* ctx) {
    Run& run = *static_cast<Run*>(ctx);
    // The picture is taken before a key is typed, so it shows what the lesson waits on. NewScreen
    // also updates run.last, so a second read on an unchanged screen writes nothing.
    if (NewScreen(run.last) != nullptr) {
        char name[32];
        // At least two digits: page-07.png, but page-100.png after 99.
        std::snprintf(name, sizeof name, "page-%02d.png", run.pages + 1);
        const std::string path = (run.options->out / name).string();
        // The exception leaves through the running lesson and ends in main's last handler, giving
        // status 1.
        if (!headless::SavePng(path)) throw std::runtime_error("cannot write " + path);
        ++run.pages;
        std::printf("%s\n", path.c_str());
    }
    // Adds a key when none is waiting, so script keys are queued one at a time. Once the script is
    // used up nothing is added, and the run can end as out of keys.
    if (!device::KeyPressed() && run.nextKey < run.options->keys.size()) {
        headless::PushKeys(run.options->keys[run.nextKey++]);
    }
}

void PrepareOutDir(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // regex_match needs the whole name to fit, so page-1.png.bak or mypage-1.png stays. Without
    // this removal, a run of 9 pages after one of 12 would leave page-10.png to page-12.png
    // standing as if they were its own.
    const std::regex page("page-[0-9]+\\.png");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), page)) {
            std::filesystem::remove(entry.path());
        }
    }
}

}  // namespace

// --docs DIR and --check DIR: the whole docs tree at once.
int DocsTree(const std::string& mode, const std::string& dir) {
    const std::vector<ListedLesson>& lessons = SNAPSHOT_LESSONS();
    try {
        if (mode == "--docs") {
            const std::vector<std::string> written = docs_pictures::Write(dir, lessons, kDigitSheets);
            for (const std::string& path : written) std::printf("%s\n", path.c_str());
            std::printf("%zu pictures written to %s\n", written.size(), dir.c_str());
            return 0;
        }
        // Each returned line stands for one picture at fault, so the size of the list is also the
        // count printed below.
        const std::vector<std::string> faults = docs_pictures::Check(dir, lessons, kDigitSheets);
        for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
        if (!faults.empty()) {
            std::printf("%zu pictures in %s are not those the build makes; refresh them with\n"
                        "  " SNAPSHOT_TOOL " --docs %s\n",
                        faults.size(), dir.c_str(), dir.c_str());
            return 1;
        }
        std::printf("every picture in %s is up to date\n", dir.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, SNAPSHOT_TOOL ": %s\n", e.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // keeps the file list in order with errors
    // The two tree modes are taken here, before ParseOptions, which does not know them; they must
    // be the first argument.
    if (argc >= 2 && (std::string(argv[1]) == "--docs" || std::string(argv[1]) == "--check")) {
        if (argc != 3) {
            std::fprintf(stderr, SNAPSHOT_TOOL ": %s takes one folder and nothing else\n\n%s", argv[1], Usage);
            return 2;
        }
        return DocsTree(argv[1], argv[2]);
    }
    // Recognised when it stands alone; with other arguments it falls through to ParseOptions and
    // is refused there.
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const ListedLesson& entry : SNAPSHOT_LESSONS())
            std::printf("%d\t%zu\t%s\n", entry.number, entry.lesson->pages.size(), entry.lesson->title);
        return 0;
    }
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, SNAPSHOT_TOOL ": %s\n\n%s", e.what(), Usage);
        return 2;
    }

    // Declared outside the try block because the page and key counts are printed after the run,
    // however it ended. The hook holds a pointer to it, so it must outlive RunLesson.
    Run run;
    run.options = &options;
    int status = 0;
    try {
        // Inside the try block, so that a folder that cannot be made or emptied is reported and
        // gives status 1.
        PrepareOutDir(options.out);
        // Set before the lesson starts, as the lesson detects its adapter from this variable; the
        // 1 overwrites a value already there.
        if (!options.adapter.empty()) setenv("LESSONKIT_ADAPTER", options.adapter.c_str(), 1);
        headless::Reset();
        ResetGraph();
        ResetRandom();
        // The whole seed goes in as hundredths, so it may be far above 99: 250 starts the clock at
        // 09:00:02.50. It must come before RunLesson, as the lesson seeds its random problems from
        // the clock.
        if (options.hasSeed) headless::SetClock(9, 0, 0, static_cast<int>(options.seed));
        headless::SetKeyWaitHook(OnKeyWait, &run);
        RunLesson(*options.lesson, ListedTallPages());
    } catch (const headless::ProgramExit& e) {
        std::printf("lesson ended with exit code %d\n", e.code);
        // The lesson's own exit code becomes the tool's. Running out of keys, handled next, leaves
        // status at 0 and counts as a normal end.
        status = e.code;
    } catch (const headless::OutOfKeys&) {
        std::printf("key script ran out (%zu keys typed)\n", run.nextKey);
    } catch (const std::exception& e) {
        std::fprintf(stderr, SNAPSHOT_TOOL ": %s\n", e.what());
        status = 1;
    }
    // Printed after a failed run too, so text the lesson wrote to the console is not lost with the
    // error.
    const std::string console = headless::ConsoleOutput();
    if (!console.empty()) std::printf("console output:\n%s", console.c_str());
    std::printf("%d page%s written to %s\n", run.pages, run.pages == 1 ? "" : "s",
                options.out.string().c_str());
    return status;
}
