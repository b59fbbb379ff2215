// sdl_internal.h - how the parts of the desktop backend meet.
//
// The backend implements device/device.h on SDL2, in one file per subsystem:
//   sdl_window.cpp    the window, the picture and its frames
//   sdl_keys.cpp      key events into the keyboard buffer; ReadKey, KeyPressed
//   sdl_audio.cpp     the square-wave speaker
//   sdl_events.cpp    the event pump
//   sdl_clock.cpp     the clock and the sleeps
//   sdl_signals.cpp   the ending signals: SIGINT, SIGTERM, SIGHUP, SIGQUIT
//   sdl_watchdog.cpp  the ending that comes in time when the main thread cannot
//   sdl_exit.cpp      the orderly exit
//   sdl_start_deadline.cpp  the deadline over the display's start
//   sdl_speech.cpp    the words for a screen reader, to speech-dispatcher
//   sdl_console.cpp   console text, failure lines
//   sdl_taps.cpp      taps and clicks on the picture
//   sdl_state.cpp     the backend's state in one record, and its reset
//   x11/              what only an X server is asked (x11_sym.h: the libX11
//                     and libxcb functions it loads): whether it answers, a
//                     lost connection, whether a window manager runs, a
//                     window destroyed by another program
// The main thread runs all of it except the audio callback, the thread that
// opens the audio device and the watchdog; the program has no second thread
// until its first tone.
//
// State: what each file keeps between calls is a record below, and the
// backend's is one record of them (gSdl). A program runs the backend once;
// tests that drive parts of it (tests/sdl_audio_test.cpp) begin with
// Reset(), which closes what the backend opened and starts every record
// afresh, so none depends on what ran before. What the audio side, the
// watchdog thread or a signal handler reads is marked: lock-free atomics or
// volatile sig_atomic_t.
#pragma once

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/keybuffer.h"
#include "device/keymap.h"
#include "device/tone_track.h"

namespace device::sdl {

// ---- the backend's state (sdl_state.cpp) ----

// sdl_console.cpp: the failures already reported.
struct ConsoleState {
    std::set<std::string> reported;  // by ReportOnce
    bool outputReported = false;     // console output that could not be written
};

// sdl_events.cpp.
struct EventsState {
    bool sdlReady = false;  // hints set, our signal handlers installed
};

// sdl_keys.cpp: the keyboard buffer and what the key waits remember.
struct KeysState {
    KeyBuffer keys;
    TextAfterPress text;
    int64_t lastEmptyPollNs = 0;  // KeyPressed's last look that found none
};

// sdl_taps.cpp.
struct TapsState {
    std::vector<TapArea> areas;  // as SetTapAreas set them
    // Where the pointer stood on the screen at the first motion SDL
    // reported. SDL reports one when a window appears under a pointer that
    // stands still; only a move from there is the pupil's.
    bool pointerKnown = false;
    int pointerX = 0, pointerY = 0;
};

// sdl_window.cpp: the window and how it is shown.
struct WindowState {
    bool videoReady = false;  // SDL video initialised
    const Framebuffer* fb = nullptr;
    SDL_Window* window = nullptr;
    bool needFull = false;       // the whole window must be drawn (new, exposed, resized)
    bool managed = true;         // a window manager answers full-screen requests
    bool ownFullscreen = false;  // full screen asked of the manager by us (X11), not by SDL
    bool fullscreen = true;
    bool hideCursor = false;  // the pointer is hidden after the first frame
    int windowedW = 960, windowedH = 720;
    int desktopW = 0, desktopH = 0;
    int64_t lastFrameNs = 0;
    WindowName name;  // as the program named it
};

// x11/x11_wm.cpp: the window watched for its destruction by another program.
// Our X error handler runs inside Xlib's calls on the main thread.
struct X11State {
    unsigned long window = 0;  // the X window watched, 0 for none
    volatile bool windowGone = false;
    bool handlerInstalled = false;
    // Xlib's error handler before ours (an XErrorHandler, whose type this
    // header does not include), given back by Reset.
    void (*previousHandler)() = nullptr;
};

// sdl_audio.cpp: the speaker's device and its track.
enum class AudioPhase { Closed, Opening, Open, Failed };

struct AudioState {
    std::atomic<AudioPhase> phase{AudioPhase::Closed};  // any thread
    std::atomic<bool> opener{false};  // the opening thread has yet to end
    // Made before the opening thread starts; the audio callback renders it.
    std::optional<ToneTrack> tones;
    // Set by the opening thread before it publishes AudioPhase::Open; read by
    // the watchdog after it.
    SDL_AudioDeviceID dev = 0;
    ToneTrack* track = nullptr;
    // Main thread only.
    bool attached = false;  // the track has been told the speaker's state
    bool paused = true;
    bool held = false;  // the device's lock is held: its thread sleeps
    int hertz = 0;      // the speaker as the program set it
    int64_t lastSwitchNs = 0;
    // When the speaker is off and the device still to be paused: the next
    // look at the track, and how far the stream had come at the one before.
    int64_t lookAtNs = 0;
    int64_t lookedPosition = 0;
    int64_t openingSinceNs = 0;
    bool pauseReported = false;  // a pause that failed, reported once
    // Standard error while the libraries are opened: sent to /dev/null, and
    // given back by whichever of the two threads is first to.
    std::atomic<int> savedStderr{-1};
};

// sdl_signals.cpp.
struct SignalsState {
    volatile sig_atomic_t signal = 0;  // written by the handler: the signal to end by
    // The actions of the ending signals before ours, given back by Reset.
    bool installed[4] = {};
    struct sigaction previous[4] = {};
};

// sdl_watchdog.cpp. The signal handler writes to the pipe; the watchdog
// thread reads its own end, which it was given when it started.
struct WatchdogState {
    std::atomic<int> wakeWrite{-1};  // the pipe the watchdog waits on
    std::atomic<int> exitCode{1};
    std::atomic<bool> watching{false};
    std::atomic<bool> inOrder{false};  // the main thread is ending the program
    std::atomic<int64_t> signalNs{0};  // when the signal came (MonoNs), set by the handler
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<int64_t>::is_always_lock_free,
              "the signal handler and the watchdog read these atomics");

// sdl_start_deadline.cpp: the timer over the display's start.
struct StartDeadlineState {
    bool armed = false;
    struct sigaction previous {};  // SIGALRM's action before ours
};

// sdl_speech.cpp: the words said through speech-dispatcher, handed by the
// main thread to the thread that speaks them.
struct SpeechState {
    bool decided = false;  // whether to speak has been settled (after the first frame)
    bool on = false;
    bool frameShown = false;  // the first frame has gone to the display
    std::vector<std::string> pending;  // words said before it
    std::string language = "en";  // as the lesson last set it
    // The speaking thread's share, under its own lock (sdl_speech.cpp).
    struct Queue* queue = nullptr;
};

// Every file's record.
struct Backend {
    ConsoleState console;
    EventsState events;
    KeysState keys;
    TapsState taps;
    WindowState window;
    X11State x11;
    AudioState audio;
    SignalsState signals;
    WatchdogState watchdog;
    StartDeadlineState startDeadline;
    SpeechState speech;
};

extern Backend gSdl;

// The backend as at the program's start (main thread): the audio device, the
// watchdog thread, our signal handlers, the window and SDL closed or given
// back, and every record afresh. An audio device still being opened is
// awaited first.
void Reset();

// ---- sdl_console.cpp ----

// Writes "lessonkit: WHAT failed: WHY" to stderr (for a failure the program
// can live with; each caller reports its failure once).
void ReportFailure(const char* what, const char* why);

// Writes "lessonkit: WHAT failed: SDL's error" on stderr the first time WHAT
// fails; later failures of the same call are not repeated.
void ReportOnce(const char* what);

// Sends stderr to /dev/null while it lives. Audio and display libraries
// report a missing sound card or display server there; the lesson writes to
// the console only when graphics fails, and then says so itself.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// One key from the console's standard input (ReadKey while no window is
// open): a line's end reads as Enter, and so does the end of input.
uint8_t ReadConsoleKey();

// ---- sdl_clock.cpp ----

// Sleeps `ns` (cut short by a signal: callers pump and look again).
void SleepNs(int64_t ns);

// Sleeps until the monotonic clock reaches `untilNs` (cut short by a signal
// likewise).
void SleepUntilNs(int64_t untilNs);

// ---- sdl_events.cpp ----

// Sets SDL's hints and installs our signal handlers, once.
void EnsureSdl();

// Takes every pending event; ends the program on a recorded signal or when
// the window is gone.
void Pump();

// Sleeps until an event comes or the monotonic clock reaches `untilNs`
// (-1: no time, only an event ends it), and handles what came. The audio
// side's next task (AudioDueNs) cuts the sleep short; nothing else wakes the
// thread.
void WaitEvents(int64_t untilNs);

// Wakes the main thread from WaitEvents (any thread).
void WakeMainThread();

// ---- sdl_start_deadline.cpp ----

// Ends the program with the failure lines and exit code 1 unless
// DisarmStartDeadline comes within `afterNs`: the display's start (the
// check, SDL's connection, the window, the first frame) stalled.
void ArmStartDeadline(int64_t afterNs);

// The start finished (or failed in its own way): no deadline any more.
void DisarmStartDeadline();

// ---- sdl_speech.cpp ----

// The first frame has gone to the display: whether to speak is settled now
// (not before, where it would hold up the first picture) and the words said
// until then are spoken.
void SpeakAfterFirstFrame();

// Nothing more is spoken and the speaking thread is let go (Reset).
void ResetSpeech();

// ---- sdl_signals.cpp ----

// The signals that end a lesson in order: an interrupt (Ctrl+C), a request
// to end, the terminal closed, a quit (Ctrl+\).
inline constexpr int kEndingSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Installs our handlers for the ending signals (kEndingSignals).
void InstallSignalHandlers();

// The actions before ours given back and no signal recorded (Reset).
void ResetSignals();

// Ends the program now if a signal was recorded.
void HandleSignal();

// From the watchdog thread when a signal came: wakes the main thread from an
// event wait, so it ends the program in order.
void WakeForSignal();

// Ends the process by `sig` with its default action: our handler taken away
// and the signal let through on the calling thread (any thread;
// signal-safe).
[[noreturn]] void DieBySignal(int sig);

// ---- sdl_exit.cpp ----

// Speaker off, window and SDL closed, then exit(code).
[[noreturn]] void QuitAndExit(int code);

// ---- sdl_window.cpp ----

// True once SDL's video subsystem runs.
bool VideoReady();

// True while a window is open.
bool WindowOpen();

// A window event: notes what must be drawn again.
void OnWindowEvent(const SDL_Event& ev);

// Shows the picture again if it changed or the window needs it.
void PresentIfChanged();

// Switches between full screen and a window.
void ToggleFullscreen();

// Closes the window.
void DestroyWindow();

// No window, SDL's video shut down and the record afresh (Reset).
void ResetWindow();

// The framebuffer pixel that the window's point (x, y) shows (window
// coordinates, as mouse events give them; on a high-density display the
// window's surface has more pixels than it has coordinates). False when no
// picture is shown there (no window, or the black around the picture).
bool PicturePixelAtWindowPoint(double x, double y, int& px, int& py);

// The size of the window in window coordinates (0 x 0 without one).
void WindowSize(int& w, int& h);

// The mouse moved: the pointer shows from now on (it is hidden while the
// lesson runs full-screen until then).
void ShowPointer();

// ---- sdl_keys.cpp ----

// A key or text event: its codes into the keyboard buffer.
void OnKeyEvent(const SDL_Event& ev);

// A key typed by a tap or click: its code into the keyboard buffer (dropped
// when the buffer is full, like a key's).
void PushTappedKey(uint8_t code);

// ---- sdl_audio.cpp ----

// On every wake-up of the main thread: takes up a device that has become
// ready, and pauses it once the speaker has been off for a while.
void AudioPump();

// When AudioPump next has something to do (monotonic ns), or -1 for never
// until the program plays a tone: the longest the main thread may sleep.
int64_t AudioDueNs();

// True while the device is still being opened (its thread may be held up by
// the sound server: SDL's audio must then not be shut down).
bool AudioOpening();

// The open device, 0 if none (yet).
SDL_AudioDeviceID AudioDevice();

// Stops the tone at once, without a ramp (any thread; the last resort).
void SilenceNow();

// The tone ramps down from the next sample on, and nothing more is played
// (any thread; returns at once).
void FadeOutSound();

// Ends the sound: the tone ramps down at once, and the call returns once a
// little silence has followed it, or at `untilNs` (monotonic; any thread).
void EndSound(int64_t untilNs);

// Silences the speaker for good and closes the device.
void CloseAudio();

// An opening in flight awaited, the device closed, SDL's audio shut down and
// the record afresh (Reset).
void ResetAudio();

// ---- sdl_taps.cpp ----

// A mouse or finger event: the pointer shown when the mouse moves, and a
// press on the picture typed as the key of the tap area under it.
void OnPointerEvent(const SDL_Event& ev);

// ---- sdl_watchdog.cpp ----

// Starts the watchdog thread, once.
void StartWatchdog();

// Ends the watchdog thread (its pipe closed) and the record afresh (Reset,
// after the speaker is off).
void StopWatchdog();

// Whether the watchdog runs (signal-safe).
bool WatchdogRunning();

// From the signal handler: the program must end by this signal, in order
// within 50 ms, and within 90 ms in any case.
void WatchdogOnSignal(int sig);

// The program must end within 90 ms, with `code` if nothing ends it before.
void ArmWatchdog(int code);

// The main thread has begun to end the program for a signal: the watchdog
// gives it until 90 ms after the signal before ending it itself.
void WatchdogEndingInOrder();

// ---- x11/x11_probe.cpp ----

// False when the X server (if the display is one) did not answer a
// connection within `timeoutNs`. Also takes over Xlib's handling of a lost
// connection.
bool DisplayAnswers(int64_t timeoutNs);

// ---- x11/x11_wm.cpp ----

// True unless the display is an X server without a window manager.
bool WindowManagerRuns();

// Full screen on or off through the window manager: on a window not mapped
// yet the state it is first mapped in, later a request to the manager. SDL
// does not learn of it. False where that cannot be done (not X11).
bool SetFullscreenState(SDL_Window* window, bool on);

// Installs our X error handler (before SDL's video starts, so that SDL puts
// ours back, not Xlib's exit, as it shuts down): a wake-up that reaches the
// server after the window is gone is no error.
void CatchXErrors();

// Takes X errors about `window` as its closing (it was destroyed by another
// program) instead of Xlib's exit.
void WatchXWindow(SDL_Window* window);

// True once the watched window is gone.
bool WindowGone();

// Stops watching (our own window is being destroyed).
void ForgetXWindow();

// Xlib's error handler given back and the record afresh (Reset, after the
// window is closed).
void ResetX11();

}  // namespace device::sdl
