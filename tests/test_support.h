// test_support.h - starting graphics on the headless device for a test, and
// reading back what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "console/random.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/lesson_list.h"
#include "runtime/reset.h"
#include "runtime/startup.h"

// The tests run in English whatever the machine's locale (a program chooses
// its language from it at start-up); a test that wants another language sets
// the locale or calls SetLanguage itself.
inline const bool EnglishLocale = [] {
    setenv("LC_ALL", "C", 1);
    return true;
}();

// Every layer's state as at a program's start: the headless device's, the
// graphics library's, the random generator's and the runtime's. Tests begin
// with it, so none depends on what ran before.
inline void ResetLessonkit() {
    headless::Reset();
    ResetGraph();
    ResetRandom();
    ResetRuntime();
}

// The pixels of the screen that are lit (any colour but 0), as (x, y).
using Pixels = std::set<std::pair<int, int>>;
inline Pixels LitPixels() {
    Pixels lit;
    const device::Framebuffer* fb = headless::Screen();
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x)
            if (fb->pixels[y * fb->width + x] != 0) lit.insert({x, y});
    return lit;
}

// The lit pixels of `text` drawn alone at (20, 30), the screen cleared first,
// in the text style in force.
inline Pixels DrawnAlone(const std::string& text) {
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    OutTextXY(20, 30, text);
    return LitPixels();
}

// The name of a case of a test over adapters given by their setting
// ("vga", "cga4", ...): the setting itself.
//   INSTANTIATE_TEST_SUITE_P(Screens, Suite, testing::Values("vga", "cga"), AdapterName);
inline std::string AdapterName(const testing::TestParamInfo<const char*>& info) { return info.param; }

// Runs `body` until it ends the program; returns the exit code: -1 if it
// returned instead, or if it waited for a key after the keys given ran out
// (headless::OutOfKeys), which fails the test.
//   EXPECT_EQ(ExitCodeOf([&] { RunLesson(lesson, ListedTallPages()); }), 0);
template <typename Body>
int ExitCodeOf(Body body) {
    try {
        body();
    } catch (const headless::ProgramExit& e) {
        return e.code;
    } catch (const headless::OutOfKeys&) {
        ADD_FAILURE() << "the program waited for a key after the keys given ran out";
    }
    return -1;
}

// A fresh headless device with the drivers and fonts registered, the text
// scaled for the listed lessons' tall pages in the language in use, and graphics started on `adapter`
// ("vga", "ega", "cga4", ...), as StartGraphics does. Fails the test if
// graphics does not start. With a screen size, the device reports that
// screen, which detection fits its adapter to.
inline void StartHeadless(const std::string& adapter = "vga", int screenW = 0, int screenH = 0) {
    ResetLessonkit();
    headless::SetScreenSize(screenW, screenH);
    setenv("LESSONKIT_ADAPTER", adapter.c_str(), 1);
    for (const EmbeddedItem* d : {&CgaDriver, &EgaVgaDriver, &HercDriver, &AttDriver, &Pc3270Driver})
        ASSERT_GE(RegisterDriver(*d), 0);
    for (const EmbeddedItem* f : {&GothicFontData, &SansSerifFontData, &SmallFontData, &TriplexFontData})
        ASSERT_GE(RegisterFont(*f), 0);
    const std::vector<TextBudget> budget = TextBudgetFor(ListedTallPages(), CurrentLanguage());
    SetTextBudget(budget.data(), static_cast<int>(budget.size()));
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk) << adapter;
    headless::ClearRecord();
}

// The recorded events of one kind, in order.
inline std::vector<device::TraceEvent> Events(device::TraceEvent::Kind kind) {
    std::vector<device::TraceEvent> out;
    for (const headless::Recorded& r : headless::Record())
        if (r.event.kind == kind) out.push_back(r.event);
    return out;
}

// The codes of the keys read, in order.
inline std::string KeysRead() {
    std::string keys;
    for (const device::TraceEvent& e : Events(device::TraceEvent::Key)) keys += static_cast<char>(e.code);
    return keys;
}

// The recorded Text events, in order.
inline std::vector<device::TraceEvent> Texts() { return Events(device::TraceEvent::Text); }

// The first recorded Text event that drew `text`; fails the test if none.
inline device::TraceEvent TextEvent(const std::string& text) {
    for (const device::TraceEvent& e : Texts())
        if (e.text == text) return e;
    ADD_FAILURE() << "no text \"" << text << "\" was drawn";
    return {};
}

// Every adapter and its screen: setting, width, height, colours.
struct AdapterCase {
    const char* setting;
    int width, height, colors;
};
inline const std::vector<AdapterCase>& AllAdapters() {
    static const std::vector<AdapterCase> cases = {
        {"cga", 640, 200, 2},  {"cga4", 320, 200, 4}, {"ega", 640, 350, 16},   {"vga", 640, 480, 16},
        {"herc", 720, 348, 2}, {"att", 640, 400, 2},  {"pc3270", 720, 350, 2},
    };
    return cases;
}

// A pupil for a whole run of a lesson, as a key-wait hook: Enter at every
// prompt (the footers, in the language in use) and, in the quiz, the letters A, B, C, D in
// turn from A for each question, so every question ends with its right
// letter. With `wrongFirst`, each question's first key is the digit "0",
// always a wrong try. Install with headless::SetKeyWaitHook(TypeNextKey,
// &typist).
struct Typist {
    size_t greatJobs = 0;
    int letter = 0;
    bool wrongFirst = false;
    bool wrongTyped = false;
};

inline void TypeNextKey(void* ctx) {
    Typist& typist = *static_cast<Typist*>(ctx);
    if (device::KeyPressed()) return;
    size_t greatJobs = 0;
    std::string last;
    for (const headless::Recorded& r : headless::Record()) {
        if (r.event.kind != device::TraceEvent::Text) continue;
        last = r.event.text;
        if (last == Tr("Great Job!!!")) ++greatJobs;
    }
    if (greatJobs != typist.greatJobs) typist.greatJobs = greatJobs, typist.letter = 0, typist.wrongTyped = false;
    if (last == Tr("Press <Enter> to continue:") || last == Tr("Press <Enter> to exit:")) {
        headless::PushKeys("\r");
    } else if (typist.wrongFirst && !typist.wrongTyped) {
        headless::PushKeys("0");
        typist.wrongTyped = true;
    } else {
        headless::PushKeys(std::string(1, "ABCD"[typist.letter % 4]));
        ++typist.letter;
    }
}
