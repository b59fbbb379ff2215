// The desktop backend's speaker on SDL's file audio driver (no sound card or
// display needed): the answer tones recorded with the lengths and the gap the
// program's clock counted, to within 2 ms, and the device paused, its thread
// asleep, whenever the speaker is off: after the tones, and when the device
// became ready after the first tone had ended; switched off by
// LESSONKIT_SOUND, no device at all, at the same pace. Each test starts from the
// backend's Reset, which closes what the first tone opened.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "device/clock.h"
#include "device/device.h"
#include "device/sdl/sdl_internal.h"
#include "runtime/pacing.h"
#include "core_wait.h"

namespace {

struct Sounding {
    long start, length;
};

// Waits on the device's clock (the event pump runs meanwhile).
void WaitMs(int ms) {
    const int64_t until = device::MonoNs() + int64_t(ms) * 1'000'000;
    while (device::MonoNs() < until) device::ClockCentis();
}

// The entries of a folder of /proc/self (its threads, its open files).
int Entries(const char* folder) {
    int n = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// Time slices run so far by all of this process's threads: each wake-up
// starts one.
long TimeSlices() {
    long total = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            long long run = 0, wait = 0, slices = 0;
            const std::string stat = std::string("/proc/self/task/") + e->d_name + "/schedstat";
            if (FILE* f = std::fopen(stat.c_str(), "r")) {
                if (std::fscanf(f, "%lld %lld %lld", &run, &wait, &slices) == 3) total += long(slices);
                std::fclose(f);
            }
        }
        closedir(d);
    }
    return total;
}

// SDL's file audio driver, writing to a file of its own.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        device::sdl::Reset();
        const int fd = mkstemp(file);
        ASSERT_GE(fd, 0);
        close(fd);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file, 1);
    }
    void TearDown() override {
        device::sdl::Reset();
        unsetenv("LESSONKIT_SOUND");
        std::remove(file);
    }

    // Plays a tone until the device is ready; false if it never is.
    static bool OpenWithATone() {
        device::Sound(440);
        device::NoSound();
        for (int i = 0; i < 300 && device::sdl::AudioDevice() == 0; ++i) WaitMs(10);
        return device::sdl::AudioDevice() != 0;
    }

    char file[32] = "/tmp/sdl_audio_test_XXXXXX";
};

TEST_F(SdlAudio, ResetEndsWhatTheFirstToneStartedAndTheNextToneStartsItAgain) {
    const int threads = Entries("/proc/self/task"), files = Entries("/proc/self/fd");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(OpenWithATone()) << "the disk audio device did not open";
        EXPECT_TRUE(device::sdl::WatchdogRunning());
        device::sdl::PushTappedKey('a');
        device::sdl::Reset();
        EXPECT_EQ(device::sdl::AudioDevice(), 0u);
        EXPECT_FALSE(device::sdl::WatchdogRunning());
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL shut down";
        struct sigaction term {};
        sigaction(SIGTERM, nullptr, &term);
        EXPECT_EQ(term.sa_handler, SIG_DFL) << "SIGTERM's own action back";
        EXPECT_FALSE(device::KeyPressed()) << "the keyboard buffer emptied";
        // The watchdog's and the device's threads end, and their files close.
        for (int i = 0; i < 100 && Entries("/proc/self/task") > threads; ++i) usleep(10'000);
        EXPECT_EQ(Entries("/proc/self/task"), threads);
        EXPECT_EQ(Entries("/proc/self/fd"), files);
    }
}

TEST_F(SdlAudio, TonesLastAsTheClockCountedAndTheDevicePausesWhenSilent) {
    // The first tone opens the device (on a thread of its own); until it is
    // ready the tone is silent and the program's time runs on. This one ends
    // at once, so the device becomes ready while the speaker is off.
    ASSERT_TRUE(OpenWithATone()) << "the disk audio device did not open";
    const SDL_AudioDeviceID dev = device::sdl::AudioDevice();
    // A paused device whose thread runs on would go on writing silence to
    // the file.
    auto fileSize = [&] {
        struct stat st {};
        return stat(file, &st) == 0 ? long(st.st_size) : -1L;
    };
    auto expectAsleep = [&](const char* when) {
        WaitMs(400);
        EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PAUSED) << "paused " << when;
        const long silentSize = fileSize();
        WaitMs(300);
        EXPECT_EQ(fileSize(), silentSize) << "the device's thread wrote " << when;
    };
    expectAsleep("when it opened with the speaker off");

    // The double beep and the buzz as the quiz plays them, each switch noted
    // by the hundredth of the clock it came in.
    std::vector<uint32_t> at;
    auto note = [&] { at.push_back(device::LocalCentis()); };
    const int64_t waitedBefore = WaitedForACoreNs();
    note(), device::Sound(820), Pause(20), note(), device::NoSound();
    const int64_t waitedNs = WaitedForACoreNs() - waitedBefore;
    EXPECT_EQ(SDL_GetAudioDeviceStatus(dev), SDL_AUDIO_PLAYING) << "a tone resumes it";
    Pause(6), note(), device::Sound(820), Pause(20), note(), device::NoSound();
    WaitMs(200);
    note(), device::Sound(120), Pause(50), note(), device::NoSound();
    expectAsleep("after the tones");
    device::sdl::CloseAudio();

    std::vector<int16_t> samples;
    if (FILE* f = std::fopen(file, "rb")) {
        int16_t s;
        while (std::fread(&s, sizeof s, 1, f) == 1) samples.push_back(s);
        std::fclose(f);
    }
    std::vector<Sounding> runs;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (runs.empty() || long(i) != runs.back().start + runs.back().length) runs.push_back({long(i), 0});
        ++runs.back().length;
    }
    // The first 440 Hz tone ended before the device opened; then the double
    // beep and the buzz.
    ASSERT_GE(runs.size(), 3u);
    const std::vector<Sounding> last(runs.end() - 3, runs.end());
    const long rate = 48000, ms2 = 2 * rate / 1000;
    auto centis = [&](int from, int to) { return long(at[size_t(to)] - at[size_t(from)]) * rate / 100; };
    EXPECT_NEAR(last[0].length, centis(0, 1), ms2) << "first beep";
    EXPECT_NEAR(last[1].start - (last[0].start + last[0].length), centis(1, 2), ms2) << "gap";
    EXPECT_NEAR(last[1].length, centis(2, 3), ms2) << "second beep";
    EXPECT_NEAR(last[2].length, centis(4, 5), ms2) << "buzz";
    // A pause ends at the first reading past its length: at least that, and
    // a little more when the first reading waits for the next hundredth,
    // plus whatever time a busy machine kept the program waiting for a core.
    EXPECT_GE(last[0].length, 21 * rate / 100 - ms2);
    EXPECT_LE(last[0].length, 22 * rate / 100 + ms2 + long(waitedNs * rate / 1'000'000'000))
        << "waited " << waitedNs / 1'000'000 << " ms for a core";
}

// A sound server that stops taking audio: the file driver writes into a pipe
// that holds a few buffers and is never read, so the device's thread stands
// still in a write with the last tone not played out. The lesson keeps its
// pace, and once the tone's time is past, nothing wakes for the audio.
TEST_F(SdlAudio, AServerThatTakesNoAudioCostsNoWakeUpsAndNoTime) {
    char fifo[] = "/tmp/sdl_audio_test_pipe_XXXXXX";
    ASSERT_NE(mkdtemp(fifo), nullptr);
    const std::string pipePath = std::string(fifo) + "/audio";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    const int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);  // about four buffers
    setenv("SDL_DISKAUDIOFILE", pipePath.c_str(), 1);

    ASSERT_TRUE(OpenWithATone()) << "the disk audio device did not open";
    // A tone long enough to fill the pipe: the server stalls while it sounds.
    device::Sound(440);
    Pause(20);
    device::NoSound();
    // The buzz's pause then keeps the clock's pace.
    const int64_t t0 = device::MonoNs();
    device::Sound(120);
    Pause(50);
    device::NoSound();
    const int64_t lasted = device::MonoNs() - t0;
    EXPECT_GE(lasted, 500'000'000);
    EXPECT_LE(lasted, 530'000'000 + WaitedForACoreNs()) << "the stalled server held the pause up";

    Pause(30);  // the track's time has passed: the device is let be
    const long before = TimeSlices();
    Pause(100);
    const long woke = TimeSlices() - before;
    // The pause's own end, and the reading of the count.
    EXPECT_LE(woke, 4) << "threads woke " << woke << " times in a second with the server stalled";

    // The pipe read again, so that the device's thread can end.
    fcntl(reader, F_SETFL, 0);
    std::thread drain([reader] {
        char buffer[4096];
        while (read(reader, buffer, sizeof buffer) > 0) {
        }
    });
    device::sdl::Reset();
    drain.join();
    close(reader);
    unlink(pipePath.c_str());
    rmdir(fifo);
}

}  // namespace

// LESSONKIT_SOUND=off, in any case, for a room of machines: the answers'
// tones as the quiz plays them (SoundRight, SoundWrong) open no audio device
// and write nothing, and take the hundredths they take with sound, so the
// lesson keeps its pace. "on" still sounds.
TEST_F(SdlAudio, SoundSwitchedOffOpensNoDeviceAndKeepsThePace) {
    struct Case {
        const char* setting;
        bool silent;
    };
    for (const Case& c : {Case{"off", true}, Case{"OFF", true}, Case{"No", true}, Case{"0", true},
                          Case{"on", false}}) {
        SCOPED_TRACE(std::string("LESSONKIT_SOUND=") + c.setting);
        device::sdl::Reset();
        std::remove(file);
        setenv("LESSONKIT_SOUND", c.setting, 1);
        const int threads = Entries("/proc/self/task");
        const int64_t waitedBefore = WaitedForACoreNs();
        const uint32_t start = device::LocalCentis();
        SoundRight();
        const uint32_t right = device::LocalCentis();
        SoundWrong();
        const uint32_t wrong = device::LocalCentis();
        // The double beep's pauses are 20 + 6 + 20 hundredths, the buzz's 50;
        // each ends at the first reading past its length (a hundredth or two
        // more), plus whatever time a busy machine kept the program waiting
        // for a core.
        const uint32_t slack = uint32_t((WaitedForACoreNs() - waitedBefore) / 10'000'000);
        EXPECT_GE(right - start, 49u);
        EXPECT_LE(right - start, 52u + slack);
        EXPECT_GE(wrong - right, 51u);
        EXPECT_LE(wrong - right, 52u + slack);
        if (c.silent) {
            WaitMs(300);
            EXPECT_EQ(device::sdl::AudioDevice(), 0u) << "an audio device was opened";
            EXPECT_FALSE(device::sdl::AudioOpening());
            struct stat st {};
            EXPECT_NE(stat(file, &st), 0) << "the disk audio file was written";
            EXPECT_EQ(Entries("/proc/self/task"), threads) << "an audio thread was started";
        } else {
            for (int i = 0; i < 300 && device::sdl::AudioDevice() == 0; ++i) WaitMs(10);
            EXPECT_NE(device::sdl::AudioDevice(), 0u) << "the sound did not open the device";
        }
    }
    unsetenv("LESSONKIT_SOUND");
}
