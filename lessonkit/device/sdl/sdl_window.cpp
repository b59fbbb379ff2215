// sdl_window.cpp - the desktop backend's window, picture and frames.
//
// The picture: the framebuffer's palette pixels are converted straight onto
// the window's own surface (shared memory with the X server on X11), as the
// largest 4:3 rectangle that fits the window, centred on black. It is scaled
// smoothly (picture.h's DrawSmooth: enlarged by a whole number, then averaged
// to the final size, so strokes keep one width and a screen smaller than the
// picture loses no row or column), or with LESSONKIT_SCALE=nearest by nearest
// neighbour wherever the window is at least the picture's size. Only the
// part the graphics library changed since the last frame is converted and
// sent (SDL_UpdateWindowSurfaceRects); the whole window only when it was
// exposed, resized or switched.
//
// Full screen: the window is made in its final state, at the desktop's size
// and origin. Under a window manager it is hidden until it has asked for full
// screen in the state the manager reads when it first maps the window, so
// it is never shown decorated or at another size and its first picture goes
// into its one surface; where no manager runs nobody would answer, and the
// desktop-sized window at the origin fills the screen by itself. Alt+Enter
// and F11 switch between full screen and a window and never reach the
// lesson.
//
// Its name: the title, class and icon the program gave (NameWindow), or the
// plain title below. The class is read by SDL when its video starts, from
// the environment.
//
// Presenting: whenever the program waits (ReadKey, KeyPressed,
// SleepUntilCentis) the picture is shown again if it changed. PresentFrame
// shows it as a frame of its own, at least kFrameNs after the previous one.

#include "device/clock.h"
#include "device/device.h"
#include "device/fit.h"
#include "device/picture.h"
#include "device/sdl/sdl_internal.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace device::sdl {
namespace {

constexpr char kTitle[] = "Fraction lessons";
constexpr int64_t kFrameNs = 16'000'000;  // PresentFrame pacing (~60 Hz)
constexpr int kWindowedMaxH = 720;        // windowed size: 960 x 720 at most
constexpr int kWindowMinW = 320, kWindowMinH = 240;
constexpr int64_t kStartDeadlineNs = 4'000'000'000;  // the display's whole start
constexpr int64_t kDisplayCheckNs = 3'000'000'000;   // its first answer, within that

WindowState& win = gSdl.window;  // this file's part of the backend's record

// LESSONKIT_SCALE=nearest: the picture scaled by nearest neighbour, its
// pixels as hard blocks of uneven sizes (the look of earlier versions),
// wherever that drops no row or column.
bool NearestWanted() {
    static const bool nearest = [] {
        const char* v = std::getenv("LESSONKIT_SCALE");
        return v && std::strcmp(v, "nearest") == 0;
    }();
    return nearest;
}

// Draws what changed (or the whole window) onto the window's surface and
// sends it to the display. A failure is reported once and the change dropped,
// so a broken surface costs one attempt per change, not one per event.
void Render() {
    const Framebuffer* fb = win.fb;
    const bool full = win.needFull;
    const Rect part = full ? Rect{0, 0, fb->width - 1, fb->height - 1} : fb->changed;
    win.needFull = false;
    fb->changed = Rect{};
    SDL_Surface* surface = SDL_GetWindowSurface(win.window);
    if (!surface) {
        ReportOnce("SDL_GetWindowSurface");
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        ReportOnce("SDL_LockSurface");
        return;
    }
    const PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch,
                             surface->format->BytesPerPixel, surface->w, surface->h};
    const Placement place = Fit43(surface->w, surface->h);
    if (full) FillAround(target, place, SDL_MapRGB(surface->format, 0, 0, 0));
    Rect sent;
    if (NearestWanted() && place.w >= fb->width && place.h >= fb->height) {
        uint32_t colors[16];
        for (int i = 0; i < 16; ++i) {
            const uint32_t c = fb->palette[i];
            colors[i] = SDL_MapRGB(surface->format, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        }
        sent = DrawScaled(*fb, colors, part, place, target);
    } else {
        const SDL_PixelFormat& f = *surface->format;
        const PixelFormat format{f.Rshift, f.Gshift, f.Bshift, f.Rloss, f.Gloss, f.Bloss, f.Amask};
        sent = DrawSmooth(*fb, part, place, target, format);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int result = 0;
    if (full) {
        result = SDL_UpdateWindowSurface(win.window);
    } else if (!sent.Empty()) {
        const SDL_Rect r{sent.left, sent.top, sent.right - sent.left + 1, sent.bottom - sent.top + 1};
        result = SDL_UpdateWindowSurfaceRects(win.window, &r, 1);
    }
    if (result != 0) ReportOnce("SDL_UpdateWindowSurface");
    // The first frame has gone to the display: its start is over, and the
    // words said for it can be spoken.
    DisarmStartDeadline();
    SpeakAfterFirstFrame();
    // Hiding the pointer makes the X server a cursor (about a millisecond):
    // done once the title is on the screen, not before.
    if (win.hideCursor) {
        win.hideCursor = false;
        SDL_ShowCursor(SDL_DISABLE);
    }
}

const char* Title() { return win.name.title.empty() ? kTitle : win.name.title.c_str(); }

// The program's icon on the window (_NET_WM_ICON on X11).
void SetIcon() {
    const int size = win.name.iconSize;
    if (size <= 0 || !win.name.icon) return;
    std::vector<uint32_t> pixels = win.name.icon(size);
    if (pixels.size() != std::size_t(size) * size) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) {
        ReportOnce("SDL_CreateRGBSurfaceWithFormatFrom");
        return;
    }
    SDL_SetWindowIcon(win.window, icon);
    SDL_FreeSurface(icon);
}

bool Changed() { return win.fb && win.window && (win.needFull || !win.fb->changed.Empty()); }

// The smallest the window may be made: 320 x 240, but never more than the
// screen. Without a window manager the window is the screen's size, and a
// larger minimum would make it taller than the screen, with the picture's
// bottom rows (the footer) off it.
void LimitWindowSize(const SDL_DisplayMode& dm) {
    const int w = dm.w > 0 ? std::min(kWindowMinW, dm.w) : kWindowMinW;
    const int h = dm.h > 0 ? std::min(kWindowMinH, dm.h) : kWindowMinH;
    SDL_SetWindowMinimumSize(win.window, w, h);
}

}  // namespace

bool VideoReady() { return win.videoReady; }

bool WindowOpen() { return win.window != nullptr; }

void PresentIfChanged() {
    if (Changed()) Render();
}

void DestroyWindow() {
    if (win.window) SDL_DestroyWindow(win.window);
    ForgetXWindow();
    win.window = nullptr;
}

void ResetWindow() {
    DisarmStartDeadline();
    DestroyWindow();
    if (win.videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    win = WindowState{};
}

void ToggleFullscreen() {
    if (!win.window) return;
    const bool want = !win.fullscreen;
    if (win.managed) {
        const bool done = win.ownFullscreen
                              ? SetFullscreenState(win.window, want)
                              : SDL_SetWindowFullscreen(win.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
        if (!done) {
            ReportOnce("SDL_SetWindowFullscreen");
            return;  // still as it was: the next switch goes the same way
        }
        if (!want) {
            SDL_SetWindowSize(win.window, win.windowedW, win.windowedH);
            SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    } else if (want) {
        // No manager: the desktop-sized window at the origin is full screen.
        SDL_SetWindowPosition(win.window, 0, 0);
        SDL_SetWindowSize(win.window, win.desktopW, win.desktopH);
    } else {
        SDL_SetWindowSize(win.window, win.windowedW, win.windowedH);
        SDL_SetWindowPosition(win.window, (win.desktopW - win.windowedW) / 2, (win.desktopH - win.windowedH) / 2);
    }
    win.fullscreen = want;
    win.hideCursor = false;
    SDL_ShowCursor(want ? SDL_DISABLE : SDL_ENABLE);
    win.needFull = true;
}

bool PicturePixelAtWindowPoint(double x, double y, int& px, int& py) {
    if (!win.window || !win.fb) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(win.window);
    int w = 0, h = 0;
    SDL_GetWindowSize(win.window, &w, &h);
    if (!surface || w <= 0 || h <= 0) return false;
    // The picture is placed on the surface, in its own pixels.
    const double sx = x * surface->w / w, sy = y * surface->h / h;
    return PicturePixelAt(Fit43(surface->w, surface->h), win.fb->width, win.fb->height, sx, sy, px, py);
}

void WindowSize(int& w, int& h) {
    w = h = 0;
    if (win.window) SDL_GetWindowSize(win.window, &w, &h);
}

void ShowPointer() {
    win.hideCursor = false;
    if (SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE) SDL_ShowCursor(SDL_ENABLE);
}

void OnWindowEvent(const SDL_Event& ev) {
    if (ev.type != SDL_WINDOWEVENT) return;
    switch (ev.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: win.needFull = true; break;
    default: break;
    }
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

void NameWindow(const WindowName& name) {
    win.name = name;
    if (!name.className.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", name.className.c_str(), 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.className.c_str(), 1);
    }
}

bool DisplayAvailable() {
    EnsureSdl();
    if (win.videoReady) return true;
    // From here to the first frame the display has 4 s (the failure lines
    // come within 5 s of the program's start): a server that answers the
    // check and then stalls would hold SDL's start for good.
    ArmStartDeadline(kStartDeadlineNs);
    // An X server that accepts and never answers counts as no display.
    if (!DisplayAnswers(kDisplayCheckNs)) {
        DisarmStartDeadline();
        return false;
    }
    QuietStderr quiet;
    CatchXErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DisarmStartDeadline();
        return false;
    }
    // Without a display server SDL falls back to drivers that show nothing;
    // they count as a display only when asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 ||
                                      SDL_strcmp(driver, "dummy") == 0 ||
                                      SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !(asked && SDL_strcasestr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        DisarmStartDeadline();
        return false;
    }
    win.videoReady = true;
    return true;
}

bool ScreenSize(int& w, int& h) {
    w = h = 0;
    SDL_DisplayMode dm{};
    if (!win.videoReady || SDL_GetDesktopDisplayMode(0, &dm) != 0 || dm.w <= 0 || dm.h <= 0) return false;
    w = dm.w, h = dm.h;
    return true;
}

bool OpenDisplay(const Framebuffer* fb) {
    if (!fb || !DisplayAvailable()) return false;
    DestroyWindow();
    win.fb = fb;

    // The windowed size: 4:3, at most 960 x 720 and three quarters of the desktop.
    SDL_DisplayMode dm{};
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
        int h = dm.h * 3 / 4 < kWindowedMaxH ? dm.h * 3 / 4 : kWindowedMaxH;
        if (h * 4 / 3 > dm.w * 3 / 4) h = dm.w * 3 / 4 * 3 / 4;
        h = std::max(h, std::min(kWindowMinH, dm.h));
        win.windowedH = h;
        win.windowedW = h * 4 / 3;
        win.desktopW = dm.w;
        win.desktopH = dm.h;
    }
    // Where no manager runs, nobody answers a full-screen request and SDL
    // would wait for an answer, so none is made.
    win.managed = WindowManagerRuns() || dm.w <= 0 || dm.h <= 0;
    const bool known = dm.w > 0 && dm.h > 0;
    const int w = known ? dm.w : win.windowedW, h = known ? dm.h : win.windowedH;
    constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (win.managed) {
        win.window = SDL_CreateWindow(Title(), 0, 0, w, h, kFlags | SDL_WINDOW_HIDDEN);
    } else {
        win.window = SDL_CreateWindow(Title(), 0, 0, w, h, kFlags);
    }
    if (!win.window) {
        win.fb = nullptr;
        DisarmStartDeadline();
        return false;
    }
    win.fullscreen = true;
    SetIcon();
    WatchXWindow(win.window);
    LimitWindowSize(dm);
    if (win.managed) {
        // X11: the state the manager maps the window in. Elsewhere SDL's own
        // full screen, which a hidden window takes up when it is shown.
        win.ownFullscreen = SetFullscreenState(win.window, true);
        if (!win.ownFullscreen && SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            ReportOnce("SDL_SetWindowFullscreen");
        SDL_ShowWindow(win.window);
    }
    win.hideCursor = true;
    SDL_StartTextInput();
    // Nothing is shown yet: the first frame is the first picture the program
    // waits on (the title), drawn whole.
    win.needFull = true;
    win.lastFrameNs = MonoNs();
    return true;
}

void CloseDisplay() {
    DisarmStartDeadline();
    DestroyWindow();
    win.fb = nullptr;
    if (win.videoReady) SDL_PumpEvents();
}

void PresentFrame() {
    Pump();
    const int64_t wait = win.lastFrameNs + kFrameNs - MonoNs();
    if (wait > 0) {
        SleepNs(wait);
        Pump();
    }
    win.lastFrameNs = MonoNs();
    PresentIfChanged();
}

}  // namespace device
