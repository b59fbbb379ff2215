// Start-up, the title page and the end of a lesson: what the pupil sees, what
// the console says when graphics cannot start, and the exit codes.
#include <gtest/gtest.h>

#include "runtime/lesson.h"
#include "runtime/startup.h"
#include "test_support.h"

namespace {

int RecordedCount(device::TraceEvent::Kind kind) { return static_cast<int>(Events(kind).size()); }

TEST(TitleScreen, TextsFontsColoursAndCentres) {
    struct Case {
        const char* adapter;
        int title, credit, footer;
    };
    const Case cases[] = {{"vga", 1, 3, 4}, {"cga4", 1, 3, 1}, {"herc", 1, 1, 1}, {"cga", 1, 1, 1}};
    for (const Case& c : cases) {
        StartHeadless(c.adapter);
        headless::PushKeys("typed ahead\r");
        TitleScreen("Tessaly (Level 9)");

        const int x = GetMaxX() / 2;
        const device::TraceEvent title = TextEvent("Tessaly (Level 9)");
        EXPECT_EQ(title.x, x);
        EXPECT_EQ(title.y, GetMaxY() / 3);
        EXPECT_EQ(title.font, TriplexFont);
        EXPECT_EQ(title.size, 4);
        EXPECT_EQ(title.justH, CenterText);
        EXPECT_EQ(title.justV, CenterText);
        EXPECT_EQ(title.color, c.title) << c.adapter;

        SetTextStyle(TriplexFont, HorizDir, 4);
        int y = GetMaxY() / 3 + TextHeight("F") + 5;
        SetTextStyle(GothicFont, HorizDir, 1);
        y += TextHeight("F") + 8;
        const device::TraceEvent credit = TextEvent("Merrowin, Ph.D.");
        EXPECT_EQ(credit.x, x);
        EXPECT_EQ(credit.y, y) << "a blank band of one Gothic line lies between title and credit";
        EXPECT_EQ(credit.font, SansSerifFont);
        EXPECT_EQ(credit.size, 3);
        EXPECT_EQ(credit.justH, CenterText);
        EXPECT_EQ(credit.color, c.credit) << c.adapter;

        const device::TraceEvent footer = TextEvent("Press <Enter> to continue:");
        EXPECT_EQ(footer.x, 5);
        EXPECT_EQ(footer.y, GetMaxY() - 5);
        EXPECT_EQ(footer.font, SmallFont);
        EXPECT_EQ(footer.size, 4);
        EXPECT_EQ(footer.justH, LeftText);
        EXPECT_EQ(footer.justV, BottomText);
        EXPECT_EQ(footer.color, c.footer) << c.adapter;

        EXPECT_EQ(Texts().size(), 3u) << "nothing else is drawn";
        const device::TraceEvent::Kind last = headless::Record().back().event.kind;
        EXPECT_TRUE(last == device::TraceEvent::Frame || last == device::TraceEvent::Pause ||
                    last == device::TraceEvent::Sleep)
            << "the page ends with a wipe";
        const device::Framebuffer* fb = headless::Screen();
        EXPECT_EQ(std::count(fb->pixels.begin(), fb->pixels.end(), 0), static_cast<long>(fb->pixels.size()))
            << "the wipe leaves the screen black";
    }
}

// A registration that fails names its item and ends the program at once:
// later rows are not tried and graphics is never started.
TEST(StartGraphics, EachRegistrationFailure) {
    struct Row {
        EmbeddedItem* item;
        const char* label;
    };
    const Row rows[] = {
        {&CgaDriver, "CGA"},       {&EgaVgaDriver, "EGA/VGA"},     {&HercDriver, "Herc"},
        {&AttDriver, "AT&T"},      {&Pc3270Driver, "PC 3270"},     {&GothicFontData, "Gothic"},
        {&SansSerifFontData, "SansSerif"}, {&SmallFontData, "Small"}, {&TriplexFontData, "Triplex"},
    };
    static const unsigned char damaged[] = "lessonkit-damaged";
    for (int i = 0; i < 9; ++i) {
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", "vga", 1);
        const EmbeddedItem saved = *rows[i].item;
        *rows[i].item = EmbeddedItem{damaged, sizeof damaged - 1};
        const int code = ExitCodeOf([] { StartGraphics({}); });
        *rows[i].item = saved;

        EXPECT_EQ(code, 1) << rows[i].label;
        const std::string out = headless::ConsoleOutput();
        const std::string expectedStart = std::string(rows[i].label) + ": ";
        EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart) << out;
        EXPECT_GT(out.size(), expectedStart.size() + 5) << "the platform's message follows";
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.back(), '\n');
        EXPECT_EQ(RecordedCount(device::TraceEvent::Register), i + 1) << "later rows are not tried";
        EXPECT_EQ(RecordedCount(device::TraceEvent::InitGraph), 0);
    }
}

// Without an adapter the console says why and the program waits for Enter,
// or for the end of input, before it ends with exit code 1.
TEST(StartGraphics, NoAdapter) {
    for (const char* input : {"some text\n", ""}) {
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", "none", 1);
        headless::SetConsoleInput(input);
        EXPECT_EQ(ExitCodeOf([] { StartGraphics({}); }), 1);
        EXPECT_EQ(headless::ConsoleOutput(), "Graphics error: Graphics hardware not detected\nProgram aborted...\n");
        EXPECT_EQ(headless::StartFailureReported(), headless::ConsoleOutput()) << "whoever started it is told too";
        EXPECT_FALSE(GraphicsActive());
    }
}

// An admin's setting in any case names the same adapter; a typo fails,
// named as it was given, and whoever started the program is told.
TEST(StartGraphics, AdapterInAnyCase) {
    struct Case {
        const char* setting;
        int maxY;  // 0: refused
    };
    for (const Case& c : {Case{"EGA", 349}, Case{"Cga4", 199}, Case{"VGA", 479}, Case{"HeRc", 347},
                          Case{"NONE", 0}, Case{"EGA ", 0}, Case{"vgaa", 0}}) {
        SCOPED_TRACE(c.setting);
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", c.setting, 1);
        if (c.maxY > 0) {
            StartGraphics({});
            EXPECT_TRUE(GraphicsActive());
            EXPECT_EQ(GetMaxY(), c.maxY);
            EXPECT_EQ(headless::StartFailureReported(), "");
            continue;
        }
        EXPECT_EQ(ExitCodeOf([] { StartGraphics({}); }), 1);
        const std::string out = headless::ConsoleOutput();
        EXPECT_EQ(headless::StartFailureReported(), out);
        if (std::string(c.setting) != "NONE") {
            EXPECT_NE(out.find("\"" + std::string(c.setting) + "\" in LESSONKIT_ADAPTER"), std::string::npos) << out;
        }
    }
}

TEST(StartGraphics, UnknownAdapterNamesItInTheMessage) {
    ResetLessonkit();
    setenv("LESSONKIT_ADAPTER", "svga", 1);
    EXPECT_EQ(ExitCodeOf([] { StartGraphics({}); }), 1);
    const std::string out = headless::ConsoleOutput();
    EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
    EXPECT_NE(out.find("\"svga\""), std::string::npos) << out;
    EXPECT_NE(out.find("accepted: cga, cga4, ega, vga, herc, att, pc3270, none"), std::string::npos) << out;
}

// A value from outside reaches the console cut to a line's worth, with
// control characters (a terminal's escapes among them) and other bytes that
// are not printable ASCII written out as \xNN.
TEST(StartGraphics, UnknownAdapterIsShownCutAndEscaped) {
    struct Case {
        std::string value, shown;
    };
    const Case cases[] = {
        {"vga\x1b[2J\r\n", "\"vga\\x1b[2J\\x0d\\x0a\""},
        {"caf\xc3\xa9 \\x41", "\"caf\\xc3\\xa9 \\x5cx41\""},  // a backslash too, so nothing reads as an escape
        {std::string(100000, 'v'), "\"" + std::string(32, 'v') + "...\""},
        {std::string(32, 'v'), "\"" + std::string(32, 'v') + "\""},
    };
    for (const Case& c : cases) {
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", c.value.c_str(), 1);
        EXPECT_EQ(ExitCodeOf([] { StartGraphics({}); }), 1);
        const std::string out = headless::ConsoleOutput();
        EXPECT_NE(out.find(c.shown + " in LESSONKIT_ADAPTER"), std::string::npos) << out;
        EXPECT_LT(out.size(), 200u);
        for (char ch : out) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << out;
    }
}

// The whole life of a lesson without pages or quiz: title, Enter, wipe, end.
TEST(RunLesson, TitleEnterWipeEnd) {
    ResetLessonkit();
    setenv("LESSONKIT_ADAPTER", "ega", 1);
    headless::PushKeys("\r");
    bool pagesRan = false;
    static bool* ran = &pagesRan;
    static const Lesson lesson = {"Tessaly (Level 10)", {[] { *ran = true; }}, nullptr};
    const int code = ExitCodeOf([] { RunLesson(lesson, {}); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(pagesRan);
    EXPECT_EQ(TextEvent("Tessaly (Level 10)").color, 1);
    EXPECT_EQ(RecordedCount(device::TraceEvent::CloseGraph), 1);
    EXPECT_FALSE(headless::SpeakerOn());
    EXPECT_EQ(headless::ConsoleOutput(), "") << "nothing is printed when graphics starts";
}

}  // namespace
