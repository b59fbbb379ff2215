// sdl_audio.cpp - the desktop backend's speaker: a square wave generated in
// the audio callback, with short amplitude ramps so that tones start and stop
// without clicks. The audio device is opened on the first tone or while the
// program first waits for a key; without one the program runs silently with
// unchanged timing.

#include "device/clock.h"
#include "device/device.h"
#include "device/sdl/sdl_internal.h"

#include <atomic>

namespace device::sdl {
namespace {

struct Audio {
    SDL_AudioDeviceID dev = 0;
    bool tried = false;
    int rate = 48000;
    std::atomic<int> hertz{0};         // the tone asked for; 0 = silence
    std::atomic<bool> audible{false};  // the callback is producing a tone or its ramp
    // callback state (audio thread only)
    double phase = 0;
    double amp = 0;
    int curHz = 0;
};

Audio gAudio;

constexpr double kVolume = 0.18;     // of full scale: a moderate square wave
constexpr double kRampSeconds = 0.004;

void AudioCallback(void*, Uint8* stream, int len) {
    Audio& a = gAudio;
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const int n = len / int(sizeof(int16_t));
    const int target = a.hertz.load(std::memory_order_relaxed);
    const double targetAmp = target > 0 ? 1.0 : 0.0;
    const double step = 1.0 / (kRampSeconds * a.rate);
    if (target > 0) a.curHz = target;
    const double inc = double(a.curHz) / a.rate;
    for (int i = 0; i < n; ++i) {
        if (a.amp < targetAmp) {
            a.amp = a.amp + step > targetAmp ? targetAmp : a.amp + step;
        } else if (a.amp > targetAmp) {
            a.amp = a.amp - step < targetAmp ? targetAmp : a.amp - step;
        }
        if (a.amp <= 0.0) {
            out[i] = 0;
            a.phase = 0;
            continue;
        }
        a.phase += inc;
        if (a.phase >= 1.0) a.phase -= int(a.phase);
        const double v = (a.phase < 0.5 ? 1.0 : -1.0) * a.amp * kVolume * 32767.0;
        out[i] = int16_t(v);
    }
    a.audible.store(a.amp > 0.0 || target > 0, std::memory_order_relaxed);
}

void OpenAudioDevice() {
    Audio& a = gAudio;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio: run silently
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = AudioCallback;
    a.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (a.dev == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    a.rate = have.freq > 0 ? have.freq : 48000;
    SDL_PauseAudioDevice(a.dev, 0);
}

}  // namespace

void OpenAudio() {
    Audio& a = gAudio;
    if (a.tried) return;
    a.tried = true;
    EnsureSdl();
    QuietStderr quiet;
    OpenAudioDevice();
}

bool AudioTried() { return gAudio.tried; }

// Lets a sounding tone ramp down, then closes the device.
void CloseAudio() {
    Audio& a = gAudio;
    a.hertz.store(0);
    if (a.dev == 0) return;
    if (a.audible.load()) {
        // One callback buffer plus the ramp; a few tens of milliseconds at most.
        const int64_t until = MonoNs() + 60'000'000;
        while (a.audible.load() && MonoNs() < until) SleepNs(2'000'000);
    }
    SDL_CloseAudioDevice(a.dev);
    a.dev = 0;
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

void Sound(int hertz) {
    if (hertz <= 0) {
        NoSound();
        return;
    }
    OpenAudio();
    const int nyquist = gAudio.rate / 2 - 1;
    if (hertz > nyquist) hertz = nyquist;
    gAudio.hertz.store(hertz);
    if (gAudio.dev) gAudio.audible.store(true);
}

void NoSound() { gAudio.hertz.store(0); }

}  // namespace device
