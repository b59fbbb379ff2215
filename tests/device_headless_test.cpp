// The headless device: keyboard buffer and scheduled keys, the virtual clock,
// tones and Exit, PNG snapshots, taps on tap areas, words said and the score.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/headless/headless.h"
#include "device/keybuffer.h"

namespace {

class HeadlessDevice : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }

    // Reads `n` codes with device::ReadKey.
    static std::vector<int> ReadCodes(int n) {
        std::vector<int> codes;
        for (int i = 0; i < n; ++i) codes.push_back(device::ReadKey());
        return codes;
    }
};

TEST_F(HeadlessDevice, KeysKeepOrderAndTwoCodeKeysAcrossScheduledArrivals) {
    const uint32_t start = headless::Now();
    headless::PushKeys("ab");
    headless::PushScanKey(72);
    headless::ScheduleKeys(start + 300, std::string("c\0P", 3));  // 'c', then 0 'P'
    headless::ScheduleKeys(start + 100, "d");                     // due first

    // A pause polls the clock for two seconds; 'd' is typed ahead meanwhile.
    while (device::ClockCentis() - start < 200) {}
    EXPECT_TRUE(device::KeyPressed());
    EXPECT_EQ(ReadCodes(5), (std::vector<int>{'a', 'b', 0, 72, 'd'}));
    EXPECT_FALSE(device::KeyPressed());

    // Nothing buffered: the read waits, i.e. the clock jumps to the next arrival.
    EXPECT_EQ(ReadCodes(3), (std::vector<int>{'c', 0, 'P'}));
    EXPECT_EQ(headless::Now(), start + 300);
    EXPECT_THROW(device::ReadKey(), headless::OutOfKeys);

    // Every key read is in the record, with the time it was read.
    std::vector<int> recorded;
    for (const headless::Recorded& r : headless::Record()) {
        ASSERT_EQ(r.event.kind, device::TraceEvent::Key);
        recorded.push_back(r.event.code);
    }
    EXPECT_EQ(recorded, (std::vector<int>{'a', 'b', 0, 72, 'd', 'c', 0, 'P'}));
    EXPECT_EQ(headless::Record().back().time, start + 300);
}

TEST_F(HeadlessDevice, FullBufferDropsTheNewestKeyWhole) {
    const int capacity = device::KeyBuffer::Capacity;
    EXPECT_EQ(capacity, 16);  // a PC keyboard's type-ahead: bounds how long a burst of tries lasts
    const int scanKeys = capacity / 2 - 1;       // 14 codes
    for (int i = 0; i < scanKeys; ++i) headless::PushScanKey(static_cast<uint8_t>(i + 1));
    headless::PushKeys("x");                     // 15 codes
    headless::PushScanKey(99);                   // needs two, one is free: dropped
    headless::PushKeys("y");                     // 16 codes: full
    headless::PushKeys("z");                     // dropped
    headless::ScheduleKeys(headless::Now(), "w"); // arrives at the first read: dropped

    const std::vector<int> codes = ReadCodes(capacity);
    for (int i = 0; i < scanKeys; ++i) {
        ASSERT_EQ(codes[2 * i], 0) << "key " << i;
        ASSERT_EQ(codes[2 * i + 1], i + 1) << "key " << i;
    }
    EXPECT_EQ(codes[capacity - 2], 'x');
    EXPECT_EQ(codes[capacity - 1], 'y');
    EXPECT_THROW(device::ReadKey(), headless::OutOfKeys);

    // Once read empty, the buffer takes a full load again, in order, across
    // the end of its ring.
    headless::PushKeys("abc");
    EXPECT_EQ(ReadCodes(2), (std::vector<int>{'a', 'b'}));
    headless::PushKeys(std::string(capacity, 'k'));  // room for 15 more
    const std::vector<int> ring = ReadCodes(capacity);
    EXPECT_EQ(ring.front(), 'c');
    EXPECT_EQ(std::count(ring.begin(), ring.end(), 'k'), capacity - 1);
    EXPECT_THROW(device::ReadKey(), headless::OutOfKeys);
}

TEST_F(HeadlessDevice, KeyWaitHookRunsBeforeEachRead) {
    struct Script {
        std::string keys;
        std::size_t next = 0;
        int calls = 0;
    } script{"ok"};
    headless::SetKeyWaitHook(
        [](void* ctx) {
            auto* s = static_cast<Script*>(ctx);
            ++s->calls;
            if (!device::KeyPressed() && s->next < s->keys.size()) {
                headless::PushKeys(s->keys.substr(s->next++, 1));
            }
        },
        &script);
    EXPECT_EQ(ReadCodes(2), (std::vector<int>{'o', 'k'}));
    EXPECT_THROW(device::ReadKey(), headless::OutOfKeys);
    EXPECT_EQ(script.calls, 3);
}

TEST_F(HeadlessDevice, ClockAdvancesOneHundredthPerReadingAndWrapsAtMidnight) {
    EXPECT_EQ(headless::Now(), 9u * 360000);
    EXPECT_EQ(device::ClockCentis(), 9u * 360000);
    EXPECT_EQ(headless::Now(), 9u * 360000 + 1);

    headless::SetClock(23, 59, 59, 98);
    std::vector<uint32_t> readings;
    for (int i = 0; i < 4; ++i) readings.push_back(device::ClockCentis());
    EXPECT_EQ(readings, (std::vector<uint32_t>{8639998, 8639999, 0, 1}));
    EXPECT_EQ(headless::Now(), 2u);
}

TEST_F(HeadlessDevice, SleepMovesTheClockAheadOnlyAndDeliversKeysDueMeanwhile) {
    struct Case {
        const char* name;
        int h, m, s, c;     // the clock before
        uint32_t until;     // asked for
        uint32_t after;     // the clock after
    };
    const Case cases[] = {
        {"ahead", 9, 0, 0, 0, 9u * 360000 + 250, 9u * 360000 + 250},
        {"now", 9, 0, 0, 0, 9u * 360000, 9u * 360000},
        {"just passed: no going back", 9, 0, 0, 10, 9u * 360000 + 3, 9u * 360000 + 10},
        {"across midnight", 23, 59, 59, 90, 5, 5},
    };
    for (const Case& c : cases) {
        headless::Reset();
        headless::SetClock(c.h, c.m, c.s, c.c);
        device::SleepUntilCentis(c.until);
        EXPECT_EQ(headless::Now(), c.after) << c.name;
        ASSERT_FALSE(headless::Record().empty()) << c.name;
        EXPECT_EQ(headless::Record().back().event.kind, device::TraceEvent::Sleep) << c.name;
        EXPECT_EQ(uint32_t(headless::Record().back().event.until), c.until) << c.name;
    }

    headless::Reset();
    headless::ScheduleKeys(headless::Now() + 100, "a");
    headless::ScheduleKeys(headless::Now() + 300, "b");
    device::SleepUntilCentis(headless::Now() + 200);
    EXPECT_TRUE(device::KeyPressed());
    EXPECT_EQ(ReadCodes(1), (std::vector<int>{'a'}));
    EXPECT_FALSE(device::KeyPressed());
}

TEST_F(HeadlessDevice, TonesAndExit) {
    device::Framebuffer fb;
    fb.width = fb.height = 1;
    fb.pixels.assign(1, 0);
    ASSERT_TRUE(device::OpenDisplay(&fb));
    EXPECT_EQ(headless::Screen(), &fb);

    const uint32_t t = headless::Now();
    device::Sound(440);
    device::ClockCentis();
    device::ClockCentis();
    device::Sound(880);  // replaces the 440 Hz tone
    device::ClockCentis();
    EXPECT_TRUE(headless::SpeakerOn());
    try {
        device::Exit(3);
        FAIL() << "Exit returned";
    } catch (const headless::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_FALSE(headless::SpeakerOn());
    EXPECT_EQ(headless::Screen(), nullptr);

    const std::vector<headless::Tone> tones = headless::Tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].hertz, 440);
    EXPECT_EQ(tones[0].start, t);
    EXPECT_EQ(tones[0].stop, t + 2);
    EXPECT_EQ(tones[1].hertz, 880);
    EXPECT_EQ(tones[1].start, t + 2);
    EXPECT_EQ(tones[1].stop, t + 3);

    headless::SetDisplayAvailable(false);
    EXPECT_FALSE(device::DisplayAvailable());
    EXPECT_FALSE(device::OpenDisplay(&fb));
}

TEST_F(HeadlessDevice, PngHoldsTheScreenInPaletteColours) {
    const std::string path = ::testing::TempDir() + "headless_device_test.png";
    EXPECT_FALSE(headless::SavePng(path)) << "no display open";

    device::Framebuffer fb;
    fb.width = 5;
    fb.height = 3;
    fb.colors = 16;
    fb.pixelAspect = 1.37;  // not corrected: one image pixel per framebuffer pixel
    fb.palette[0] = 0x102030;
    fb.palette[12] = 0xFF5555;
    fb.pixels.assign(15, 0);
    fb.pixels[1 * 5 + 3] = 12;
    ASSERT_TRUE(device::OpenDisplay(&fb));
    ASSERT_TRUE(headless::SavePng(path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    EXPECT_EQ(image.width, 5u);
    EXPECT_EQ(image.height, 3u);
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    std::remove(path.c_str());

    auto pixel = [&](int x, int y) {
        const png_byte* p = &rgb[(y * 5 + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    EXPECT_EQ(pixel(3, 1), 0xFF5555u);
    EXPECT_EQ(pixel(0, 0), 0x102030u);
    EXPECT_EQ(pixel(4, 2), 0x102030u);
}

// Taps type the key of the area they hit, into the same buffer as keys:
// areas are hit with both corners included, the first of two overlapping
// areas counts, a tap outside every area (or with none set) types nothing,
// and a full buffer drops a tap's key like a key's.
TEST_F(HeadlessDevice, TapsTypeTheKeyOfTheAreaTheyHit) {
    EXPECT_FALSE(headless::Tap(0, 0)) << "no areas set";
    device::SetTapAreas({{{10, 20, 30, 40}, 'A'}, {{25, 20, 60, 40}, 'B'}, {{0, 0, 99, 99}, 13}});
    const struct {
        int x, y;
        int key;  // -1: no key
    } taps[] = {
        {10, 20, 'A'}, {30, 40, 'A'}, {25, 30, 'A'}, {31, 40, 'B'}, {60, 20, 'B'},
        {61, 20, 13},  {99, 99, 13},  {100, 99, -1}, {5, 100, -1},  {-1, 0, -1},
    };
    for (const auto& t : taps) {
        headless::PushKeys("x");  // a key typed before the tap stays before it
        EXPECT_EQ(headless::Tap(t.x, t.y), t.key >= 0) << t.x << "," << t.y;
        EXPECT_EQ(device::ReadKey(), 'x');
        if (t.key >= 0) { EXPECT_EQ(device::ReadKey(), t.key) << t.x << "," << t.y; }
        EXPECT_FALSE(device::KeyPressed()) << t.x << "," << t.y;
    }

    for (int i = 0; i < device::KeyBuffer::Capacity; ++i) headless::PushKeys("q");
    EXPECT_TRUE(headless::Tap(15, 25)) << "inside an area, though the buffer is full";
    EXPECT_EQ(ReadCodes(device::KeyBuffer::Capacity), std::vector<int>(device::KeyBuffer::Capacity, 'q'));
    EXPECT_FALSE(device::KeyPressed()) << "the tap's key was dropped from the full buffer";

    device::SetTapAreas({});
    EXPECT_FALSE(headless::Tap(15, 25));
    EXPECT_TRUE(headless::TapAreas().empty());
    EXPECT_FALSE(device::KeyPressed());
}

TEST_F(HeadlessDevice, WordsSaidAndTheScoreAreKept) {
    EXPECT_TRUE(headless::Said().empty());
    EXPECT_FALSE(headless::ReportedScore().reported);
    device::SayText("Tessaly (Level 8)");
    device::SayText("");
    device::SayText("1 and 1 over 3");
    device::ReportScore(3, 5, "Pretty Good!");
    EXPECT_EQ(headless::Said(), (std::vector<std::string>{"Tessaly (Level 8)", "", "1 and 1 over 3"}));
    const headless::Score score = headless::ReportedScore();
    EXPECT_TRUE(score.reported);
    EXPECT_EQ(score.score, 3);
    EXPECT_EQ(score.total, 5);
    EXPECT_EQ(score.rating, "Pretty Good!");
    headless::Reset();
    EXPECT_TRUE(headless::Said().empty());
    EXPECT_FALSE(headless::ReportedScore().reported);
}

}  // namespace
