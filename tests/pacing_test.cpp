// Pauses on the folded clock, the exact strips of every wipe, and the tones.
#include <gtest/gtest.h>

#include "runtime/pacing.h"
#include "test_support.h"

namespace {

// How many hundredths of virtual time `body` took.
template <typename Body>
uint32_t Duration(Body body) {
    const uint32_t start = headless::Now();
    body();
    return (headless::Now() + headless::DayCentis - start) % headless::DayCentis;
}

// Every clock reading advances the virtual clock by one hundredth, so a pause
// of n that ends at the first reading more than n after its start takes n + 2
// readings: the start, then n + 1 more.
TEST(Pause, EndsAtTheFirstReadingPastItsLength) {
    struct Case {
        int hour, minute, second, hundredths;
        uint16_t length;
        uint32_t readings;
    };
    const Case cases[] = {
        {9, 0, 0, 0, 0, 2},       // Pause(0): the first reading that differs
        {9, 0, 0, 0, 300, 302},
        {10, 10, 55, 30, 300, 302},  // crosses the 16-bit fold at 65536 hundredths
        {9, 59, 59, 98, 300, 3},     // ends at once when the hour changes
        {23, 59, 59, 99, 400, 2},    // and at midnight
    };
    for (const Case& c : cases) {
        StartHeadless("vga");
        headless::SetClock(c.hour, c.minute, c.second, c.hundredths);
        EXPECT_EQ(Duration([&] { Pause(c.length); }), c.readings)
            << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths << " Pause(" << c.length << ")";
    }
}

// Between its readings a pause sleeps, asking the device to wake it at the
// hundredth that ends it, or at the change of the hour, which ends it sooner.
TEST(Pause, SleepsUntilTheHundredthThatEndsIt) {
    constexpr uint32_t H = 360000;  // hundredths in an hour
    struct Case {
        int hour, minute, second, hundredths;
        uint16_t length;
        std::vector<uint32_t> sleeps;  // the times of day asked for
    };
    const Case cases[] = {
        {9, 0, 0, 0, 300, {9 * H + 301}},   // start at 9 h, one more reading, then 300 to go
        {9, 0, 0, 0, 3, {9 * H + 4}},       // a wipe step
        {9, 0, 0, 0, 0, {}},                // the second reading already ends it
        {9, 59, 59, 98, 300, {10 * H}},     // the hour's change comes first
        {23, 59, 59, 90, 20, {24 * H}},     // midnight: the device wraps the day
    };
    for (const Case& c : cases) {
        StartHeadless("vga");
        headless::SetClock(c.hour, c.minute, c.second, c.hundredths);
        headless::ClearRecord();
        Pause(c.length);
        std::vector<uint32_t> sleeps;
        for (const device::TraceEvent& e : Events(device::TraceEvent::Sleep)) sleeps.push_back(uint32_t(e.until));
        EXPECT_EQ(sleeps, c.sleeps) << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths
                                    << " Pause(" << c.length << ")";
    }
}

struct Strip {
    int x1, y1, x2, y2;
    bool operator==(const Strip&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Strip& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

std::vector<Strip> Bars() {
    std::vector<Strip> bars;
    for (const device::TraceEvent& e : Events(device::TraceEvent::Bar)) {
        EXPECT_EQ(e.fillColor, 0) << "every strip is solid black";
        bars.push_back({e.x1, e.y1, e.x2, e.y2});
    }
    return bars;
}

TEST(WipeScreen, StripsOfEveryStyle) {
    struct Case {
        const char* adapter;
        int style;
        size_t count;
        Strip first, second, last;
        size_t pauses;
    };
    const Case cases[] = {
        {"vga", 0, 48, {0, 0, 639, 10}, {0, 9, 639, 20}, {0, 469, 639, 479}, 48},
        {"vga", 1, 48, {0, 479, 639, 469}, {0, 470, 639, 459}, {0, 10, 639, 0}, 48},
        {"vga", 2, 64, {0, 0, 10, 479}, {9, 0, 20, 479}, {629, 0, 639, 479}, 0},
        {"vga", 3, 64, {639, 0, 629, 479}, {630, 0, 619, 479}, {10, 0, 0, 479}, 0},
        {"vga", 4, 64, {314, 234, 324, 244}, {309, 229, 329, 249}, {0, 0, 639, 479}, 0},
        {"ega", 0, 35, {0, 0, 639, 10}, {0, 9, 639, 20}, {0, 339, 639, 349}, 35},
        {"ega", 1, 35, {0, 349, 639, 339}, {0, 340, 639, 329}, {0, 10, 639, 0}, 35},
        {"cga4", 2, 32, {0, 0, 10, 199}, {9, 0, 20, 199}, {309, 0, 319, 199}, 0},
        {"cga4", 4, 32, {154, 94, 164, 104}, {149, 89, 169, 109}, {0, 0, 319, 199}, 0},
    };
    for (const Case& c : cases) {
        StartHeadless(c.adapter);
        SetFillStyle(SolidFill, 5);
        Bar(0, 0, GetMaxX(), GetMaxY());
        headless::ClearRecord();
        WipeScreen(c.style);
        const std::vector<Strip> bars = Bars();
        ASSERT_EQ(bars.size(), c.count) << c.adapter << " style " << c.style;
        EXPECT_EQ(bars[0], c.first) << c.adapter << " style " << c.style;
        EXPECT_EQ(bars[1], c.second) << c.adapter << " style " << c.style;
        EXPECT_EQ(bars.back(), c.last) << c.adapter << " style " << c.style;
        EXPECT_EQ(Events(device::TraceEvent::Pause).size(), c.pauses);
        EXPECT_EQ(Events(device::TraceEvent::Frame).size(), c.count) << "every step is a frame of its own";
        const device::Framebuffer* fb = headless::Screen();
        EXPECT_EQ(std::count(fb->pixels.begin(), fb->pixels.end(), 0), static_cast<long>(fb->pixels.size()));

        // The fill stays solid black after the wipe.
        headless::ClearRecord();
        Bar(0, 0, 1, 1);
        EXPECT_EQ(Events(device::TraceEvent::Bar).at(0).fillColor, 0);
    }
}

TEST(WipeScreen, CentreWipeReachesTheTopBeforeTheSides) {
    StartHeadless("vga");
    WipeScreen(4);
    const std::vector<Strip> bars = Bars();
    ASSERT_EQ(bars.size(), 64u);
    EXPECT_GT(bars[46].y1, 0);
    EXPECT_EQ(bars[47].y1, 0) << "top reaches 0 after 48 steps";
    EXPECT_EQ(bars[47].y2, 479);
    EXPECT_GT(bars[62].x1, 0);
}

TEST(WipeScreen, OtherStylesDrawNothing) {
    for (int style : {-1, 5, 100}) {
        StartHeadless("vga");
        WipeScreen(style);
        EXPECT_TRUE(Events(device::TraceEvent::Bar).empty()) << style;
    }
}

TEST(Tones, FrequenciesLengthsAndGaps) {
    struct Case {
        const char* name;
        void (*sound)();
        std::vector<int> hertz;
        std::vector<uint16_t> pauses;  // in the order they run
    };
    const Case cases[] = {
        {"wrong", SoundWrong, {120}, {50}},
        {"right", SoundRight, {820, 820}, {20, 6, 20}},
    };
    for (const Case& c : cases) {
        StartHeadless("vga");
        c.sound();
        const std::vector<headless::Tone> tones = headless::Tones();
        ASSERT_EQ(tones.size(), c.hertz.size()) << c.name;
        std::vector<uint16_t> pauses;
        for (const device::TraceEvent& e : Events(device::TraceEvent::Pause)) pauses.push_back(e.hundredths);
        EXPECT_EQ(pauses, c.pauses) << c.name;
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].hertz, c.hertz[i]) << c.name;
            EXPECT_EQ(tones[i].stop - tones[i].start, c.pauses[2 * i] + 2u) << c.name << " tone " << i;
        }
        if (tones.size() == 2) { EXPECT_EQ(tones[1].start - tones[0].stop, 6u + 2u) << "the gap"; }
        EXPECT_FALSE(headless::SpeakerOn()) << c.name;
    }
}

}  // namespace
