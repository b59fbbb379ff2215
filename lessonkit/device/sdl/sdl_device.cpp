// sdl_device.cpp - the desktop backend: an SDL2 window, keyboard and audio.
//
// The picture: the framebuffer's palette pixels are converted into one
// streaming texture and drawn as the largest 4:3 rectangle that fits the
// window, centred on black and scaled by nearest neighbour. The program starts
// full-screen at the desktop resolution; Alt+Enter and F11 switch between
// full-screen and a window and never reach the lesson.
//
// Presenting: the graphics library bumps fb->version after each change.
// Whenever the program waits (ReadKey, KeyPressed, ClockCentis) the picture is
// shown again if the version moved. PresentFrame shows it as a frame of its
// own, at least kFrameNs after the previous one.
//
// Waiting: ReadKey sleeps in SDL_WaitEventTimeout; ClockCentis sleeps until the
// next hundredth when the reading has not moved on, so a polling loop wakes
// about 100 times a second. The event pump runs on every wake-up.
//
// Ending: closing the window ends the program with exit code 0. SIGINT and
// SIGTERM are recorded by our own handler (SDL's are switched off); the event
// pump then silences the speaker, closes SDL and re-raises the signal with its
// default action, so the program dies by that signal as the convention has it.
//
// Sound: a square wave generated in the audio callback, with short amplitude
// ramps so that tones start and stop without clicks. The audio device is
// opened on the first tone or while the program first waits for a key; without
// one the program runs silently with unchanged timing.

#include "device/device.h"
#include "device/keybuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace device {
namespace {

constexpr char kTitle[] = "Fraction lessons";
constexpr int64_t kFrameNs = 16'000'000;        // PresentFrame pacing (~60 Hz)
constexpr int kKeyWaitMs = 50;                  // longest sleep in ReadKey between pumps
constexpr int kWindowedMaxH = 720;              // windowed size: 960 x 720 at most

// ---- time ----

int64_t MonoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SleepNs(int64_t ns) {
    if (ns <= 0) return;
    timespec d{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    nanosleep(&d, nullptr);  // a signal cuts it short; callers pump and look again
}

// Sends stderr to /dev/null while it lives. Audio and display libraries
// report a missing sound card or display server there; the lesson writes to
// the console only when graphics fails, and then says so itself.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, 2);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// ---- signals ----

volatile sig_atomic_t gSignal = 0;

extern "C" void OnSignal(int sig) {
    if (gSignal != 0) {  // a second signal before the pump saw the first: die now
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    gSignal = sig;
}

void InstallSignalHandlers() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // started with it ignored: keep it so
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns to look
        sigaction(sig, &sa, nullptr);
    }
}

void EnsureSdl();

// ---- a window destroyed by another program (X11) ----
//
// A window manager's close button asks the program to close (SDL_QUIT); a
// window destroyed outright by another client instead makes SDL's next X call
// on it fail, and Xlib's default error handler would end the program with
// exit code 1. Errors about our window are taken as its closing instead.

#if defined(SDL_VIDEO_DRIVER_X11)
using XErrorHandlerFn = int (*)(::Display*, XErrorEvent*);
XErrorHandlerFn gPrevXErrorHandler = nullptr;
unsigned long gXWindow = 0;
volatile bool gWindowGone = false;

int OnXError(::Display* display, XErrorEvent* e) {
    if (gWindowGone) return 0;  // on our way out: later errors are its echoes
    if (gXWindow != 0 && e->resourceid == gXWindow) {
        gWindowGone = true;
        return 0;
    }
    return gPrevXErrorHandler ? gPrevXErrorHandler(display, e) : 0;
}

void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gXWindow = info.info.x11.window;
    static bool installed = false;
    if (installed) return;
    // libX11 is already loaded by SDL; look its function up rather than link it.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void* sym = dlsym(lib ? lib : RTLD_DEFAULT, "XSetErrorHandler");
    if (!sym) return;
    using SetFn = XErrorHandlerFn (*)(XErrorHandlerFn);
    gPrevXErrorHandler = reinterpret_cast<SetFn>(sym)(OnXError);
    installed = true;
}

bool WindowGone() { return gWindowGone; }
void ForgetXWindow() { gXWindow = 0; }

// True unless the display is an X server without a window manager (one that
// names itself on the root window, as every current manager does).
bool WindowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return true;
    auto openDisplay = reinterpret_cast<::Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<int (*)(::Display*)>(dlsym(lib, "XCloseDisplay"));
    auto internAtom = reinterpret_cast<Atom (*)(::Display*, const char*, Bool)>(dlsym(lib, "XInternAtom"));
    auto rootWindow = reinterpret_cast<Window (*)(::Display*)>(dlsym(lib, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<int (*)(::Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                                unsigned long*, unsigned long*, unsigned char**)>(
        dlsym(lib, "XGetWindowProperty"));
    auto freeData = reinterpret_cast<int (*)(void*)>(dlsym(lib, "XFree"));
    auto sync = reinterpret_cast<int (*)(::Display*, Bool)>(dlsym(lib, "XSync"));
    using SetFn = XErrorHandlerFn (*)(XErrorHandlerFn);
    auto setErrorHandler = reinterpret_cast<SetFn>(dlsym(lib, "XSetErrorHandler"));
    if (!openDisplay || !closeDisplay || !internAtom || !rootWindow || !getProperty || !freeData || !sync ||
        !setErrorHandler)
        return true;
    ::Display* display = openDisplay(nullptr);
    if (!display) return true;
    // Asking a window that is gone is an error, not the end of the program.
    const XErrorHandlerFn previous = setErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    // The manager names a window of its own on the root window, and that
    // window names itself again; a manager that has quit leaves the first
    // behind, pointing at a window that is gone.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    auto named = [&](Window on) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window w = 0;
        if (getProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            type == XA_WINDOW && format == 32 && count == 1)
            w = *reinterpret_cast<Window*>(data);
        if (data) freeData(data);
        return w;
    };
    bool found = false;
    if (check != None) {
        const Window manager = named(rootWindow(display));
        found = manager != 0 && named(manager) == manager;
    }
    sync(display, False);
    setErrorHandler(previous);
    closeDisplay(display);
    return found;
}
#else
bool WindowManagerRuns() { return true; }
void WatchXWindow(SDL_Window*) {}
bool WindowGone() { return false; }
void ForgetXWindow() {}
#endif

// ---- audio ----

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

void OpenAudioDevice();

void OpenAudio() {
    Audio& a = gAudio;
    if (a.tried) return;
    a.tried = true;
    EnsureSdl();
    QuietStderr quiet;
    OpenAudioDevice();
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

// Silences the speaker for good: lets a sounding tone ramp down, then closes
// the device.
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

// ---- display state ----

struct DeviceState {
    bool sdlReady = false;    // hints set, our signal handlers installed
    bool videoReady = false;  // SDL video initialised
    const Framebuffer* fb = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    uint64_t uploadedVersion = 0;
    bool uploaded = false;    // texture holds fb at uploadedVersion
    bool needRedraw = false;  // window exposed, resized or switched
    bool fullscreen = true;
    int windowedW = 960, windowedH = 720;
    int64_t lastFrameNs = 0;
    uint32_t lastCentis = UINT32_MAX;
    int64_t lastEmptyPollNs = 0;
    KeyBuffer keys;
};

DeviceState g;

void EnsureSdl() {
    if (g.sdlReady) return;
    g.sdlReady = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // One palette picture, redrawn when it changes: the software renderer on
    // the window's own framebuffer (MIT-SHM on X11) shows it in a few
    // milliseconds a frame, and starts in a fraction of the time and memory of
    // an OpenGL context. SDL_RENDER_DRIVER in the environment still chooses.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    InstallSignalHandlers();
}

void HandleSignal();
[[noreturn]] void QuitAndExit(int code);

void DestroyWindow() {
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.window) SDL_DestroyWindow(g.window);
    ForgetXWindow();
    g.texture = nullptr;
    g.renderer = nullptr;
    g.window = nullptr;
    g.texW = g.texH = 0;
    g.uploaded = false;
}

// Ends the program because of a recorded signal: speaker off, SDL closed, the
// signal re-raised with its default action.
void HandleSignal() {
    const int sig = gSignal;
    if (sig == 0) return;
    CloseAudio();
    if (!WindowGone()) {
        DestroyWindow();
        SDL_Quit();
    }
    std::fflush(stdout);
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the default action ends the process
}

// ---- drawing ----

bool EnsureTexture() {
    const Framebuffer* fb = g.fb;
    if (g.texture && g.texW == fb->width && g.texH == fb->height) return true;
    if (g.texture) SDL_DestroyTexture(g.texture);
    g.texture = nullptr;
    g.uploaded = false;
    if (fb->width <= 0 || fb->height <= 0) return false;
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  fb->width, fb->height);
    if (!g.texture) return false;
    g.texW = fb->width;
    g.texH = fb->height;
    return true;
}

void Upload() {
    const Framebuffer* fb = g.fb;
    void* raw = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g.texture, nullptr, &raw, &pitch) != 0) return;
    const size_t need = size_t(fb->width) * size_t(fb->height);
    const uint8_t* src = fb->pixels.size() >= need ? fb->pixels.data() : nullptr;
    for (int y = 0; y < fb->height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(raw) + size_t(y) * pitch);
        if (!src) {
            for (int x = 0; x < fb->width; ++x) row[x] = 0;
            continue;
        }
        const uint8_t* s = src + size_t(y) * fb->width;
        for (int x = 0; x < fb->width; ++x) row[x] = 0xFF000000u | fb->palette[s[x] & 15];
    }
    SDL_UnlockTexture(g.texture);
    g.uploadedVersion = fb->version;
    g.uploaded = true;
}

// Draws the current picture and presents it.
void Render() {
    if (!g.renderer || !g.fb) return;
    g.needRedraw = false;
    SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g.renderer);
    if (EnsureTexture()) {
        if (!g.uploaded || g.uploadedVersion != g.fb->version) Upload();
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(g.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
            SDL_GetWindowSize(g.window, &ow, &oh);
        }
        // The largest 4:3 rectangle that fits, centred.
        int w = ow, h = oh;
        if (int64_t(ow) * 3 > int64_t(oh) * 4) {
            w = int(int64_t(oh) * 4 / 3);
        } else {
            h = int(int64_t(ow) * 3 / 4);
        }
        const SDL_Rect dst{(ow - w) / 2, (oh - h) / 2, w, h};
        SDL_RenderCopy(g.renderer, g.texture, nullptr, &dst);
    }
    SDL_RenderPresent(g.renderer);
}

bool Changed() {
    return g.fb && g.renderer &&
           (g.needRedraw || !g.uploaded || g.uploadedVersion != g.fb->version);
}

void PresentIfChanged() {
    if (Changed()) Render();
}

void ToggleFullscreen() {
    if (!g.window) return;
    g.fullscreen = !g.fullscreen;
    if (g.fullscreen) {
        SDL_SetWindowFullscreen(g.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetWindowFullscreen(g.window, 0);
        SDL_SetWindowSize(g.window, g.windowedW, g.windowedH);
        SDL_SetWindowPosition(g.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowCursor(SDL_ENABLE);
    }
    g.needRedraw = true;
}

// ---- keyboard ----

// PC scan code of a key without a character, 0 if it has none here.
int ScanCode(const SDL_Keysym& k) {
    switch (k.scancode) {
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    case SDL_SCANCODE_F12: return 134;
    default: break;
    }
    if (k.scancode >= SDL_SCANCODE_F1 && k.scancode <= SDL_SCANCODE_F10) {
        return 59 + (k.scancode - SDL_SCANCODE_F1);
    }
    // The keypad without Num Lock: its navigation keys (with Num Lock its
    // digits arrive as text).
    if (!(k.mod & KMOD_NUM)) {
        switch (k.scancode) {
        case SDL_SCANCODE_KP_7: return 71;
        case SDL_SCANCODE_KP_8: return 72;
        case SDL_SCANCODE_KP_9: return 73;
        case SDL_SCANCODE_KP_4: return 75;
        case SDL_SCANCODE_KP_6: return 77;
        case SDL_SCANCODE_KP_1: return 79;
        case SDL_SCANCODE_KP_2: return 80;
        case SDL_SCANCODE_KP_3: return 81;
        case SDL_SCANCODE_KP_0: return 82;
        case SDL_SCANCODE_KP_PERIOD: return 83;
        default: break;
        }
    }
    return 0;
}

void OnKeyDown(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& k = e.keysym;
    const bool enter = k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER ||
                       k.scancode == SDL_SCANCODE_RETURN2;
    // The display's own keys: never passed to the lesson.
    if ((enter && (k.mod & KMOD_ALT)) || k.scancode == SDL_SCANCODE_F11) {
        if (!e.repeat) ToggleFullscreen();
        return;
    }
    if (enter) {
        g.keys.PushChar(13);
        return;
    }
    switch (k.scancode) {
    case SDL_SCANCODE_BACKSPACE: g.keys.PushChar(8); return;
    case SDL_SCANCODE_ESCAPE: g.keys.PushChar(27); return;
    case SDL_SCANCODE_TAB:
        if (k.mod & KMOD_SHIFT) {
            g.keys.PushScan(15);  // Shift+Tab, as a PC keyboard gives it
        } else {
            g.keys.PushChar(9);
        }
        return;
    default: break;
    }
    if (const int scan = ScanCode(k)) g.keys.PushScan(uint8_t(scan));
    // Anything else either arrives as text (SDL_TEXTINPUT) or has no code.
}

void OnText(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 32 && *p < 127) g.keys.PushChar(*p);  // ASCII only
    }
}

void HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT: QuitAndExit(0);
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: QuitAndExit(0);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: g.needRedraw = true; break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET: g.needRedraw = true; break;
    case SDL_RENDER_DEVICE_RESET:
        if (g.texture) SDL_DestroyTexture(g.texture);
        g.texture = nullptr;
        g.texW = g.texH = 0;
        g.uploaded = false;
        break;
    case SDL_KEYDOWN: OnKeyDown(ev.key); break;
    case SDL_TEXTINPUT: OnText(ev.text.text); break;
    default: break;
    }
}

// Takes every pending event; ends the program on a recorded signal.
void Pump() {
    HandleSignal();
    if (!g.videoReady) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        HandleEvent(ev);
        if (WindowGone()) QuitAndExit(0);
    }
    if (WindowGone()) QuitAndExit(0);
    HandleSignal();
}

// Sleeps up to `ms` for an event and handles it (and whatever followed it).
void WaitEvents(int ms) {
    if (!g.videoReady) {
        SleepNs(int64_t(ms) * 1'000'000);
        HandleSignal();
        return;
    }
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, ms)) HandleEvent(ev);
    if (WindowGone()) QuitAndExit(0);
    Pump();
}

[[noreturn]] void QuitAndExit(int code) {
    CloseAudio();
    if (WindowGone()) {
        // SDL would wait forever for the dead window to unmap: leave it be.
        std::fflush(stdout);
        std::exit(code);
    }
    DestroyWindow();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(code);
}

// Reads one byte of standard input; false at the end of input.
bool ReadStdinByte(char& c) {
    for (;;) {
        const ssize_t n = read(0, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) {
            HandleSignal();
            continue;
        }
        return false;
    }
}

}  // namespace

// ---- display ----

bool DisplayAvailable() {
    EnsureSdl();
    if (g.videoReady) return true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display server SDL falls back to drivers that show nothing;
    // they count as a display only when asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 ||
                                      SDL_strcmp(driver, "dummy") == 0 ||
                                      SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !(asked && SDL_strcasestr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g.videoReady = true;
    return true;
}

bool OpenDisplay(const Framebuffer* fb) {
    if (!fb || !DisplayAvailable()) return false;
    DestroyWindow();
    g.fb = fb;

    // The windowed size: 4:3, at most 960 x 720 and three quarters of the desktop.
    SDL_DisplayMode dm{};
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
        int h = dm.h * 3 / 4 < kWindowedMaxH ? dm.h * 3 / 4 : kWindowedMaxH;
        if (h * 4 / 3 > dm.w * 3 / 4) h = dm.w * 3 / 4 * 3 / 4;
        if (h < 240) h = 240;
        g.windowedH = h;
        g.windowedW = h * 4 / 3;
    }
    // A window manager makes the window full-screen. Where none runs, nobody
    // answers that request, so the window is made at the desktop's size and
    // origin instead and fills the screen by itself. (With a manager the
    // windowed size is quicker: the switch to full-screen is seen at once.)
    const bool managed = WindowManagerRuns() || dm.w <= 0 || dm.h <= 0;
    g.window = SDL_CreateWindow(kTitle, managed ? int(SDL_WINDOWPOS_CENTERED) : 0,
                                managed ? int(SDL_WINDOWPOS_CENTERED) : 0,
                                managed ? g.windowedW : dm.w, managed ? g.windowedH : dm.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE |
                                    SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g.window) {
        g.fb = nullptr;
        return false;
    }
    g.renderer = SDL_CreateRenderer(g.window, -1, 0);
    if (!g.renderer) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.renderer) {
        DestroyWindow();
        g.fb = nullptr;
        return false;
    }
    g.fullscreen = true;
    WatchXWindow(g.window);
    SDL_SetWindowMinimumSize(g.window, 320, 240);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    Render();
    g.lastFrameNs = MonoNs();
    return true;
}

void CloseDisplay() {
    DestroyWindow();
    g.fb = nullptr;
    if (g.videoReady) SDL_PumpEvents();
}

void PresentFrame() {
    Pump();
    const int64_t wait = g.lastFrameNs + kFrameNs - MonoNs();
    if (wait > 0) {
        SleepNs(wait);
        Pump();
    }
    g.lastFrameNs = MonoNs();
    PresentIfChanged();
}

// ---- keyboard ----

uint8_t ReadKey() {
    if (!g.window) {
        // No window: the console's standard input gives the keys.
        char c = 0;
        if (!ReadStdinByte(c)) return 13;  // the end of input reads as Enter
        return c == '\n' ? 13 : uint8_t(c);
    }
    for (;;) {
        Pump();
        PresentIfChanged();
        if (!g.keys.Empty()) return g.keys.Pop();
        // The pupil is reading the page: a good moment to open the audio device.
        if (!gAudio.tried) {
            OpenAudio();
            continue;
        }
        WaitEvents(kKeyWaitMs);
    }
}

bool KeyPressed() {
    Pump();
    PresentIfChanged();
    if (!g.keys.Empty()) return true;
    // Polled in a loop: sleep a little between looks (about 100 a second).
    const int64_t now = MonoNs();
    if (g.window && now - g.lastEmptyPollNs < 20'000'000) {
        WaitEvents(10);
        PresentIfChanged();
    }
    g.lastEmptyPollNs = MonoNs();
    return !g.keys.Empty();
}

// ---- clock ----

uint32_t ClockCentis() {
    Pump();
    PresentIfChanged();
    for (;;) {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local{};
        localtime_r(&ts.tv_sec, &local);
        const uint32_t centis =
            uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100) +
            uint32_t(ts.tv_nsec / 10'000'000);
        if (centis != g.lastCentis) {
            g.lastCentis = centis;
            return centis;
        }
        // Same hundredth as the last reading: sleep until the next one.
        SleepNs(10'000'000 - ts.tv_nsec % 10'000'000 + 20'000);
        Pump();
        PresentIfChanged();
    }
}

// ---- speaker ----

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

void NoSound() {
    gAudio.hertz.store(0);
}

// ---- text console ----

void ConsoleWrite(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void ConsoleReadLine() {
    std::fflush(stdout);
    char c = 0;
    while (ReadStdinByte(c)) {
        if (c == '\n') return;
    }
}

// ---- process ----

void Exit(int code) {
    QuitAndExit(code);
}

// ---- recording ----

void Trace(const TraceEvent&) {}

}  // namespace device
