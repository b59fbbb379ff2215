// Tones on exact samples: lengths and gaps as the program's clock asked,
// whatever the buffer size and however late the switches reach the track;
// silence (so the device may pause) once the last ramp has run.
#include "device/tone_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int64_t kMs = 1'000'000;

// A sounding stretch of the output: its first sample and its length.
struct Sounding {
    int64_t start, length;
};

std::vector<Sounding> Runs(const std::vector<int16_t>& samples) {
    std::vector<Sounding> runs;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (runs.empty() || int64_t(i) != runs.back().start + runs.back().length) runs.push_back({int64_t(i), 0});
        ++runs.back().length;
    }
    return runs;
}

// A switch as the program makes it: stamped at the start of the clock's
// hundredth, made `lateMs` after that.
struct Call {
    int hertz;
    int64_t stampMs, lateMs;
};

// Plays `calls` against a callback that renders `buffer` samples at a time,
// starting `firstMs` after time 0, for `totalMs`.
std::vector<int16_t> Play(device::ToneTrack& track, const std::vector<Call>& calls, int buffer, int64_t firstMs,
                          int64_t totalMs) {
    std::vector<int16_t> out;
    size_t nextCall = 0;
    std::vector<int16_t> chunk(size_t(buffer), 0);
    for (int64_t k = 0;; ++k) {
        const int64_t renderNs = firstMs * kMs + k * buffer * 1'000'000'000LL / kRate;
        if (renderNs > totalMs * kMs) break;
        while (nextCall < calls.size() && (calls[nextCall].stampMs + calls[nextCall].lateMs) * kMs <= renderNs) {
            track.Set(calls[nextCall].hertz, calls[nextCall].stampMs * kMs);
            ++nextCall;
        }
        track.Render(chunk.data(), buffer);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// The double beep: 820 Hz for 21 hundredths, 7 hundredths off, 21 on
// (Pause(20) and Pause(6) each end a hundredth past their length).
TEST(ToneTrack, BeepsLastAsLongAsTheClockAskedToTheSample) {
    for (int buffer : {256, 512, 1024, 4096}) {
        for (int late : {0, 3, 9}) {
            SCOPED_TRACE(testing::Message() << "buffer " << buffer << ", switches " << late << " ms late");
            device::ToneTrack track(kRate, std::max(2048, 2 * buffer), 192);
            const std::vector<Call> calls = {
                {820, 100, late}, {0, 310, late}, {820, 380, late}, {0, 590, late}};
            const std::vector<Sounding> runs = Runs(Play(track, calls, buffer, 101, 1200));
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_EQ(runs[0].length, 210 * kRate / 1000);
            EXPECT_EQ(runs[1].length, 210 * kRate / 1000);
            EXPECT_EQ(runs[1].start - (runs[0].start + runs[0].length), 70 * kRate / 1000);
            EXPECT_TRUE(track.Silent());
        }
    }
}

TEST(ToneTrack, SquareWaveAtItsPitchWithRampsAtBothEnds) {
    device::ToneTrack track(kRate, 2048, 192);
    const std::vector<int16_t> out = Play(track, {{120, 0, 2}, {0, 510, 2}}, 512, 1, 1000);
    const std::vector<Sounding> runs = Runs(out);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].length, 510 * kRate / 1000);
    int edges = 0, peak = 0;
    for (int64_t i = runs[0].start + 1; i < runs[0].start + runs[0].length; ++i) {
        edges += (out[size_t(i)] > 0) != (out[size_t(i - 1)] > 0);
        peak = std::max(peak, std::abs(int(out[size_t(i)])));
    }
    EXPECT_NEAR(edges, 2 * 120 * 0.51, 2);
    // Quiet at both ends, full in the middle.
    EXPECT_LT(std::abs(int(out[size_t(runs[0].start)])), peak / 50);
    EXPECT_LT(std::abs(int(out[size_t(runs[0].start + runs[0].length - 1)])), peak / 50);
    EXPECT_GT(peak, 5000);
}

TEST(ToneTrack, SilentOnlyOnceTheLastRampHasRun) {
    device::ToneTrack track(kRate, 2048, 192);
    std::vector<int16_t> chunk(512);
    EXPECT_TRUE(track.Silent());
    track.Set(0, 0);  // off while off: nothing due
    EXPECT_TRUE(track.Silent());
    track.Set(820, 10 * kMs);
    EXPECT_FALSE(track.Silent());
    EXPECT_EQ(track.Hertz(), 820);
    track.Render(chunk.data(), 512);
    track.Set(0, 20 * kMs);
    EXPECT_EQ(track.Hertz(), 0);
    EXPECT_FALSE(track.Silent());  // the stop is still ahead in the stream
    EXPECT_EQ(track.SamplesToSilence(), -1) << "the stop not yet taken up by the stream";
    track.Render(chunk.data(), 512);
    // What is left, once the stream has the stop: silent after exactly that
    // many more samples.
    const int64_t left = track.SamplesToSilence();
    ASSERT_GT(left, 1);
    std::vector<int16_t> rest(size_t(left - 1));
    track.Render(rest.data(), int(left - 1));
    EXPECT_FALSE(track.Silent());
    EXPECT_EQ(track.SamplesToSilence(), 1);
    track.Render(chunk.data(), 1);
    EXPECT_TRUE(track.Silent());
    EXPECT_EQ(track.SamplesToSilence(), 0);
    track.Render(chunk.data(), 512);
    EXPECT_TRUE(std::all_of(chunk.begin(), chunk.end(), [](int16_t s) { return s == 0; }));
}

// A run of tones after a long silence (a paused device) is mapped afresh: it
// starts one latency after the callback first sees it, however long ago the
// last run was; and a switch stamped before what was already produced acts
// at once instead of being lost.
TEST(ToneTrack, NewRunAfterSilenceAndLateSwitches) {
    device::ToneTrack track(kRate, 1024, 64);
    std::vector<int16_t> chunk(512);
    std::vector<int16_t> out;
    auto render = [&](int times) {
        for (int i = 0; i < times; ++i) {
            track.Render(chunk.data(), 512);
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
    };
    track.Set(440, 0);
    render(2);
    track.Set(0, 1 * kMs);  // long past when it arrives: the tone stops now
    render(4);
    track.Set(440, 5000 * kMs);  // five seconds later, the device resumed
    const size_t resumed = out.size();
    render(2);
    track.Set(0, 5010 * kMs);
    render(4);
    const std::vector<Sounding> runs = Runs(out);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 1024);
    EXPECT_LE(runs[0].length, 1024 + 64);  // stopped within the buffer it reached the track in
    EXPECT_EQ(runs[1].start, int64_t(resumed) + 1024);
    EXPECT_EQ(runs[1].length, 10 * kRate / 1000);
    // Hush stops a sounding tone and what is due at once.
    track.Set(440, 6000 * kMs);
    track.Set(0, 6500 * kMs);
    track.Hush();
    EXPECT_TRUE(track.Silent());
}

// The program ends in the middle of a tone: the tone ramps down from the
// next sample on, what was due is dropped, and the track says when enough
// silence has followed.
TEST(ToneTrack, FadeOutRampsDownAtOnceAndDropsWhatIsDue) {
    device::ToneTrack track(kRate, 1024, 192);
    std::vector<int16_t> chunk(512);
    track.Set(440, 0);
    track.Set(0, 300 * kMs);
    track.Set(880, 400 * kMs);  // due later: never heard
    for (int i = 0; i < 4; ++i) track.Render(chunk.data(), 512);
    ASSERT_NE(chunk.back(), 0);
    EXPECT_FALSE(track.SilentFor(0));
    track.FadeOut();
    EXPECT_EQ(track.Hertz(), 0);
    EXPECT_FALSE(track.Silent());  // still to ramp down
    track.Render(chunk.data(), 512);
    const std::vector<Sounding> runs = Runs(chunk);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_LT(runs[0].length, 192);
    EXPECT_LT(std::abs(int(chunk[size_t(runs[0].length - 1)])), 200);
    EXPECT_TRUE(track.SilentFor(512 - 192));
    EXPECT_FALSE(track.SilentFor(512));
    for (int i = 0; i < 40; ++i) {
        track.Render(chunk.data(), 512);
        ASSERT_TRUE(std::all_of(chunk.begin(), chunk.end(), [](int16_t v) { return v == 0; }));
    }
    EXPECT_TRUE(track.SilentFor(512));
}

// A buzz of 0.51 s whose stream stands still 0.1 s in (the process was
// stopped) while the clock goes on: after a long stop the buzz's end is
// placed from where the stream is, so it sounds no more than was left of it;
// a short stall (a busy machine) leaves the length as the clock asked.
TEST(ToneTrack, StreamThatStoodStillSoundsNoMoreThanWasLeft) {
    struct Case {
        int64_t stallMs;
        int64_t minMs, maxMs;  // the buzz's length
    };
    for (const Case& c : {Case{5000, 100, 170}, Case{60, 510, 510}}) {
        SCOPED_TRACE(testing::Message() << "stood still " << c.stallMs << " ms");
        device::ToneTrack track(kRate, 2048, 192);
        std::vector<int16_t> chunk(480);
        std::vector<int16_t> out;
        const int64_t bufferNs = 480 * 1'000'000'000LL / kRate;
        int64_t clockNs = 1 * kMs;
        bool stopped = false, stoodStill = false;
        track.Set(120, 0);
        for (int k = 0; k < 150; ++k) {
            if (!stoodStill && clockNs >= 100 * kMs) {
                stoodStill = true;
                clockNs += c.stallMs * kMs;
            }
            if (!stopped && clockNs >= 510 * kMs) {
                // The pause ends by the clock (stopped with the stream, the
                // program finds it over when it runs again): NoSound, stamped
                // at the start of the clock's hundredth.
                stopped = true;
                track.Set(0, std::max(510 * kMs, clockNs / (10 * kMs) * (10 * kMs)));
            }
            track.FollowClock(clockNs);
            track.Render(chunk.data(), 480);
            out.insert(out.end(), chunk.begin(), chunk.end());
            clockNs += bufferNs;
        }
        const std::vector<Sounding> runs = Runs(out);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_GE(runs[0].length, c.minMs * kRate / 1000);
        EXPECT_LE(runs[0].length, c.maxMs * kRate / 1000);
        EXPECT_TRUE(track.Silent());
    }
}

}  // namespace
