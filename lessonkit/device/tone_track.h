// tone_track.h - the speaker's tones placed on exact samples of an audio
// stream, for backends whose sound is produced by an audio callback.
//
// The program switches the speaker at moments of its clock (a Sound, a
// Pause of n hundredths, a NoSound); the audio callback fills buffers of
// samples some time ahead of when they are heard. The track maps each switch
// to the sample that lies as far after the first switch of a run of tones as
// the switch lies after it in time, so a tone lasts as long as the program
// asked, to the sample, and not to the nearest buffer edge. Every run of
// tones starts a fixed latency after the callback first sees it, so that
// switches arriving later still fall on samples not yet produced.
//
// Tones start and stop with short amplitude ramps (no clicks), the ramp down
// ending on the stop sample. The clock and the stream go at the same pace
// unless the stream stands still; then the track follows the stream. The track is silent when no tone sounds, no
// ramp runs and nothing is due; then the backend may pause its device.
//
// One thread switches (Set), another renders (Render); a mutex keeps them
// apart for the few instructions each takes.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace device {

class ToneTrack {
public:
    // Samples per second; latency: samples between the callback first seeing
    // a run of tones and its first sample; ramp: samples of each ramp.
    explicit ToneTrack(int rate = 48000, int latency = 2048, int ramp = 192);

    int Rate() const { return rate_; }

    // The speaker from `atNs` (monotonic nanoseconds) on: a square wave of
    // `hertz`, or silence for 0. Switches come in time order.
    void Set(int hertz, int64_t atNs);

    // Fills `n` samples (16-bit mono), the next ones of the stream.
    void Render(int16_t* out, int n);

    // True when nothing sounds, ramps or is due.
    bool Silent() const;

    // The speaker's state as last Set (0: off).
    int Hertz() const;

    // The number of samples rendered so far.
    int64_t Position() const;

    // The samples still to render before the track is silent: 0 when it is,
    // -1 while a switch waits for the stream to take it up (the callback
    // has not run since it came).
    int64_t SamplesToSilence() const;

    // Stops everything at once, due switches included, without a ramp (the
    // last resort when the program must end now).
    void Hush();

    // Ends the sound from the next sample on: a tone sounding ramps down,
    // and nothing due is played (the program ends).
    void FadeOut();

    // True once nothing sounds, ramps or is due and at least `samples` of
    // silence have been rendered after the last sound.
    bool SilentFor(int64_t samples) const;

    // The time (monotonic nanoseconds) at which the callback is called, told
    // before each Render. When the stream has stood still for a while (the
    // process or its audio thread was stopped), the switches still to come
    // are placed as if that time had not passed: the clock went on, the
    // sound did not, and a stopped tone sounds at most what was left of it.
    void FollowClock(int64_t nowNs);

private:
    struct Switch {
        int hertz;
        int64_t atNs;
        int64_t sample = -1;  // the stream sample it falls on, once mapped
    };

    bool SilentLocked() const;

    const int rate_, latency_, ramp_;
    mutable std::mutex mutex_;
    std::vector<Switch> due_;     // not yet reached by Render
    int64_t position_ = 0;        // the next sample Render produces
    bool anchored_ = false;       // a run of tones is mapped onto the stream
    int64_t anchorNs_ = 0, anchorSample_ = 0;
    int64_t lastSwitchNs_ = 0;
    int hertzSet_ = 0;            // as last Set
    // The wave as rendered.
    int hertz_ = 0;               // the tone sounding (or ramping down)
    bool on_ = false;
    double amp_ = 0, phase_ = 0;
    int64_t soundEnd_;            // the sample after the last one that sounded
    // FollowClock's last call: its time and the stream's position then.
    bool followed_ = false;
    int64_t followNs_ = 0, followPosition_ = 0;
};

}  // namespace device
