// sdl_audio.cpp - the desktop backend's speaker: a square wave produced by
// the audio callback from a ToneTrack, so each tone starts and stops on the
// sample the program's clock asked for (see device/tone_track.h).
//
// Opening: the device is opened when a tone is first played, on a thread of
// its own, because a sound server that accepts a connection and never answers
// can hold the opening for half a minute. Until the device is ready the
// tones are silent and their timing (the program's pauses) is untouched; a
// tone still sounding when it becomes ready is heard from then on. Without a
// device the program runs silently.
//
// Switched off (LESSONKIT_SOUND=off, for a room of machines that must not
// all buzz): no tone sounds and no audio device is ever opened; the tones'
// lengths are the program's own pauses, so the lesson keeps its pace.
//
// Silence: once the last tone and its ramp have been played, the device is
// paused and the program holds its lock. A paused SDL device alone would go
// on writing silence every 10 ms; with its lock held, SDL's audio thread
// sleeps, and nothing wakes for the audio while the speaker is off; a device
// that becomes ready when the speaker is already off is held at once. The
// next tone lets it go and resumes it.
//
// Wake-ups: the main thread, asleep in an event wait, is woken by an event
// when the opening thread is done, and sleeps no longer than AudioDueNs
// says while the device is still to be paused: at the time the last tone's
// track has long been played out by the clock, and where the stream runs
// behind the clock but moves, once more at the time its own pace says the
// rest takes. A sound server that took no audio since the look before (a
// suspended sink, a server that reads nothing) is not waited for: what is
// left of the track is dropped and the device paused all the same, so it
// costs no wake-ups and never the lesson's pace. Otherwise the audio side
// asks for no wake-up at all.

#include "device/clock.h"
#include "device/device.h"
#include "device/sdl/sdl_internal.h"
#include "device/tone_track.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace device::sdl {
namespace {

constexpr int kRate = 48000;
constexpr int kBufferSamples = 480;               // 10 ms a callback
constexpr int kLatencySamples = 4 * kBufferSamples;
constexpr int kRampSamples = kRate / 250;         // 4 ms
constexpr int kQuietEndSamples = kRate / 200;     // 5 ms of silence to end on
constexpr int64_t kPauseAfterNs = 250'000'000;    // silence before the device is paused
constexpr int64_t kQuietOpeningNs = 1'000'000'000;

void AudioCallback(void* userdata, Uint8* stream, int len) {
    auto* track = static_cast<ToneTrack*>(userdata);
    track->FollowClock(MonoNs());  // a stopped process sounds no more than was left
    track->Render(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t)));
}

void GiveStderrBack() {
    const int saved = gSdl.audio.savedStderr.exchange(-1);
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
}

// The opening thread: SDL's audio and one device, left paused.
void OpenDevice() {
    AudioState& a = gSdl.audio;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        GiveStderrBack();
        a.phase.store(AudioPhase::Failed);
        return;
    }
    // The rate is fixed, so the track is there before the device: SDL
    // converts if the hardware runs at another.
    ToneTrack* track = &*a.tones;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = AudioCallback;
    want.userdata = track;
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    GiveStderrBack();
    if (dev == 0) {
        // No device: SDL's audio is shut down again, or its ALSA driver's
        // thread would look for new sound cards ten times a second for the
        // rest of the lesson.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        a.phase.store(AudioPhase::Failed);
        return;
    }
    a.track = track;
    a.dev = dev;
    a.phase.store(AudioPhase::Open, std::memory_order_release);
    WakeMainThread();
}

void StartOpening() {
    AudioState& a = gSdl.audio;
    EnsureSdl();
    // From the first tone on, an ending must switch the speaker off, even
    // when the sound server does not answer.
    StartWatchdog();
    a.phase.store(AudioPhase::Opening);
    a.openingSinceNs = MonoNs();
    // Audio libraries report a missing sound card or server on stderr; the
    // lesson writes to the console only when graphics fails.
    std::fflush(stderr);
    const int saved = dup(2);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && devNull >= 0 && dup2(devNull, 2) >= 0) {
        a.savedStderr.store(saved);
    } else if (saved >= 0) {
        close(saved);
    }
    if (devNull >= 0) close(devNull);
    // An SDL thread, so that SDL frees what it keeps for the thread (its
    // error text) when the thread ends.
    a.tones.emplace(kRate, kLatencySamples, kRampSamples);
    a.opener.store(true);
    SDL_Thread* thread = SDL_CreateThread(
        [](void*) {
            OpenDevice();
            gSdl.audio.opener.store(false);
            return 0;
        },
        "lessonkit-audio", nullptr);
    if (thread == nullptr) {  // no thread: no sound
        a.opener.store(false);
        GiveStderrBack();
        a.phase.store(AudioPhase::Failed);
        return;
    }
    SDL_DetachThread(thread);
}

// The time of the program's clock reading that a switch belongs to: the
// start of the current hundredth, so a tone lasts exactly the hundredths its
// pause counted.
int64_t SwitchTime() {
    int64_t into = 0;
    LocalCentis(&into);
    return MonoNs() - into;
}

// Lets the device's thread run again.
void Release() {
    AudioState& a = gSdl.audio;
    if (!a.held) return;
    SDL_UnlockAudioDevice(a.dev);
    a.held = false;
}

// LESSONKIT_SOUND=off, in any case (or no, false, 0).
bool SoundSwitchedOff() {
    const char* setting = std::getenv("LESSONKIT_SOUND");
    if (setting == nullptr) return false;
    std::string value = setting;
    for (char& c : value) c = char(std::tolower(static_cast<unsigned char>(c)));
    return value == "off" || value == "no" || value == "false" || value == "0";
}

void Switch(int hertz) {
    AudioState& a = gSdl.audio;
    if (hertz > 0 && SoundSwitchedOff()) hertz = 0;
    a.hertz = hertz;
    if (hertz > 0 && a.phase.load() == AudioPhase::Closed) StartOpening();
    // No look at the track for this switch's pump: its time starts now.
    a.lookAtNs = MonoNs() + kPauseAfterNs;
    AudioPump();
    if (!a.attached) return;  // not ready yet: AudioPump passes the state on
    a.lastSwitchNs = MonoNs();
    a.lookAtNs = a.lastSwitchNs + kPauseAfterNs;
    a.lookedPosition = a.track->Position();
    a.track->Set(hertz, SwitchTime());
    if (hertz > 0 && a.paused) {
        SDL_PauseAudioDevice(a.dev, 0);
        a.paused = false;
        Release();
    }
}

}  // namespace

void AudioPump() {
    AudioState& a = gSdl.audio;
    const AudioPhase state = a.phase.load(std::memory_order_acquire);
    if (state == AudioPhase::Opening && MonoNs() - a.openingSinceNs > kQuietOpeningNs) GiveStderrBack();
    if (state != AudioPhase::Open) return;
    if (!a.attached) {
        a.attached = true;
        if (a.hertz > 0) {  // a tone sounds already: heard from now on
            a.lastSwitchNs = MonoNs();
            a.lookAtNs = a.lastSwitchNs + kPauseAfterNs;
            a.lookedPosition = a.track->Position();
            a.track->Set(a.hertz, a.lastSwitchNs);
            SDL_PauseAudioDevice(a.dev, 0);
            a.paused = false;
        } else {  // opened paused while the speaker is off: its thread sleeps too
            SDL_LockAudioDevice(a.dev);
            a.held = true;
        }
        return;
    }
    if (!a.paused && a.hertz == 0 && MonoNs() >= a.lookAtNs) {
        // The track ends within the latency and a ramp of the last switch,
        // far sooner than this by the clock. A stream that has moved since
        // the last look but is not through is given the time its own pace
        // says the rest takes; one that has stood still is a sound server
        // not taking audio, and the track's time has passed.
        const int64_t left = a.track->SamplesToSilence();
        const int64_t position = a.track->Position();
        if (left > 0 && position != a.lookedPosition) {
            a.lookedPosition = position;
            a.lookAtNs = MonoNs() + (left + kBufferSamples) * 1'000'000'000 / kRate;
            return;
        }
        if (left != 0) a.track->Hush();
        SDL_PauseAudioDevice(a.dev, 1);
        a.paused = true;
        if (SDL_GetAudioDeviceStatus(a.dev) != SDL_AUDIO_PAUSED && !a.pauseReported) {
            a.pauseReported = true;
            ReportFailure("pausing the audio device", SDL_GetError());
        }
        SDL_LockAudioDevice(a.dev);
        a.held = true;
    }
}

int64_t AudioDueNs() {
    const AudioState& a = gSdl.audio;
    const AudioPhase state = a.phase.load(std::memory_order_acquire);
    const int64_t now = MonoNs();
    if (state == AudioPhase::Opening) return a.savedStderr.load() >= 0 ? a.openingSinceNs + kQuietOpeningNs : -1;
    if (state != AudioPhase::Open) return -1;
    if (!a.attached) return now;
    if (a.paused || a.hertz != 0) return -1;
    return a.lookAtNs > now ? a.lookAtNs : now;
}

bool AudioOpening() { return gSdl.audio.phase.load() == AudioPhase::Opening; }

SDL_AudioDeviceID AudioDevice() {
    const AudioState& a = gSdl.audio;
    return a.phase.load(std::memory_order_acquire) == AudioPhase::Open ? a.dev : 0;
}

void SilenceNow() {
    AudioState& a = gSdl.audio;
    if (a.phase.load(std::memory_order_acquire) == AudioPhase::Open) a.track->Hush();
}

void FadeOutSound() {
    AudioState& a = gSdl.audio;
    if (a.phase.load(std::memory_order_acquire) == AudioPhase::Open) a.track->FadeOut();
}

void EndSound(int64_t untilNs) {
    AudioState& a = gSdl.audio;
    if (a.phase.load(std::memory_order_acquire) != AudioPhase::Open) return;
    a.track->FadeOut();
    // The ramp (4 ms) and 5 ms of silence after it, so the device ends
    // quiet: both lie in the callback's next buffer, at most 10 ms away.
    while (!a.track->SilentFor(kQuietEndSamples) && MonoNs() < untilNs) SleepNs(1'000'000);
    a.track->Hush();
}

void CloseAudio() {
    AudioState& a = gSdl.audio;
    if (a.phase.load(std::memory_order_acquire) != AudioPhase::Open) return;
    a.hertz = 0;
    EndSound(MonoNs() + 80'000'000);
    Release();  // the thread must be free to end
    SDL_CloseAudioDevice(a.dev);
    a.phase.store(AudioPhase::Failed);  // the program is ending: no more sound
    a.attached = false;
    a.paused = true;
}

void ResetAudio() {
    AudioState& a = gSdl.audio;
    // The opening thread writes the record until it ends.
    while (a.opener.load()) SleepNs(1'000'000);
    CloseAudio();
    GiveStderrBack();
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.phase.store(AudioPhase::Closed);
    a.tones.reset();
    a.dev = 0;
    a.track = nullptr;
    a.attached = false;
    a.paused = true;
    a.held = false;
    a.hertz = 0;
    a.lastSwitchNs = 0;
    a.lookAtNs = 0;
    a.lookedPosition = 0;
    a.openingSinceNs = 0;
    a.pauseReported = false;
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

void Sound(int hertz) { Switch(hertz > 0 ? hertz : 0); }

void NoSound() { Switch(0); }

}  // namespace device
