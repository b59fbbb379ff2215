// tone_track.cpp - tones placed on exact samples (see tone_track.h).
#include "device/tone_track.h"

#include <algorithm>
#include <limits>

namespace device {
namespace {

constexpr double kVolume = 0.18;                  // of full scale: a moderate square wave
constexpr int64_t kNewRunNs = 300'000'000;        // silence that ends a run of tones
constexpr int64_t kStoodStillNs = 100'000'000;    // a stream late by more has stood still

}  // namespace

ToneTrack::ToneTrack(int rate, int latency, int ramp)
    : rate_(rate > 0 ? rate : 48000),
      latency_(std::max(latency, 0)),
      ramp_(std::max(ramp, 1)),
      soundEnd_(std::numeric_limits<int64_t>::min() / 2) {}

void ToneTrack::Set(int hertz, int64_t atNs) {
    std::lock_guard<std::mutex> lock(mutex_);
    hertz = std::clamp(hertz, 0, rate_ / 2 - 1);
    if (hertz == 0 && due_.empty() && !on_) {
        hertzSet_ = 0;
        return;  // already silent
    }
    // A tone after a while of silence starts a new run, mapped afresh (the
    // device may have been paused, and clocks drift apart over minutes).
    if (hertz > 0 && SilentLocked() && atNs - lastSwitchNs_ > kNewRunNs) anchored_ = false;
    due_.push_back({hertz, atNs});
    lastSwitchNs_ = atNs;
    hertzSet_ = hertz;
}

void ToneTrack::Render(int16_t* out, int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Switch& s : due_) {
        if (s.sample >= 0) continue;
        if (!anchored_) {
            anchored_ = true;
            anchorNs_ = s.atNs;
            anchorSample_ = position_ + latency_;
        }
        const int64_t offset = (s.atNs - anchorNs_) * rate_ / 1'000'000'000;
        s.sample = std::max(anchorSample_ + offset, position_);  // a late switch acts at once
    }
    size_t next = 0;  // due_[next] is the next switch to apply
    const double step = 1.0 / ramp_;
    for (int i = 0; i < n; ++i) {
        const int64_t sample = position_ + i;
        while (next < due_.size() && due_[next].sample <= sample) {
            const Switch& s = due_[next++];
            on_ = s.hertz > 0;
            if (on_) hertz_ = s.hertz;
        }
        // The stop ahead, if known: the ramp down ends on it.
        int64_t stop = -1;
        if (on_) {
            for (size_t k = next; k < due_.size(); ++k) {
                if (due_[k].hertz == 0) {
                    stop = due_[k].sample;
                    break;
                }
            }
        }
        if (on_) {
            amp_ = std::min(1.0, amp_ + step);
            if (stop >= 0) amp_ = std::min(amp_, double(stop - sample) / ramp_);
        } else {
            amp_ = std::max(0.0, amp_ - step);
        }
        if (amp_ <= 0.0) {
            out[i] = 0;
            phase_ = 0;
            continue;
        }
        phase_ += double(hertz_) / rate_;
        if (phase_ >= 1.0) phase_ -= int(phase_);
        out[i] = int16_t((phase_ < 0.5 ? 1.0 : -1.0) * amp_ * kVolume * 32767.0);
        if (out[i] != 0) soundEnd_ = sample + 1;
    }
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(next));
    position_ += n;
}

bool ToneTrack::SilentLocked() const { return due_.empty() && !on_ && amp_ <= 0.0; }

bool ToneTrack::Silent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SilentLocked();
}

int ToneTrack::Hertz() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hertzSet_;
}

int64_t ToneTrack::Position() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

int64_t ToneTrack::SamplesToSilence() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (SilentLocked()) return 0;
    if (due_.empty()) return on_ ? -1 : int64_t(amp_ * ramp_) + 1;  // a tone on sounds on; a ramp ends
    const Switch& last = due_.back();
    if (last.sample < 0 || last.hertz > 0) return -1;
    return last.sample - position_ + 1;
}

void ToneTrack::Hush() {
    std::lock_guard<std::mutex> lock(mutex_);
    due_.clear();
    on_ = false;
    amp_ = 0;
    hertzSet_ = 0;
}

void ToneTrack::FadeOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    due_.clear();
    on_ = false;
    hertzSet_ = 0;
}

bool ToneTrack::SilentFor(int64_t samples) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SilentLocked() && position_ - soundEnd_ >= samples;
}

void ToneTrack::FollowClock(int64_t nowNs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (followed_ && anchored_) {
        const int64_t playedNs = (position_ - followPosition_) * 1'000'000'000 / rate_;
        const int64_t stoodNs = nowNs - followNs_ - playedNs;
        // The run's clock moves on by the time the stream stood still; the
        // switches already placed on samples stay where they are.
        if (stoodNs > kStoodStillNs) anchorNs_ += stoodNs;
    }
    followed_ = true;
    followNs_ = nowNs;
    followPosition_ = position_;
}

}  // namespace device
