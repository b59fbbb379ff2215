// sdl_window.cpp - the desktop backend's window, picture and frames.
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

#include "device/clock.h"
#include "device/device.h"
#include "device/fit.h"
#include "device/sdl/sdl_internal.h"

namespace device::sdl {
namespace {

constexpr char kTitle[] = "Fraction lessons";
constexpr int64_t kFrameNs = 16'000'000;  // PresentFrame pacing (~60 Hz)
constexpr int kWindowedMaxH = 720;        // windowed size: 960 x 720 at most

struct WindowState {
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
};

WindowState g;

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
        const Placement p = Fit43(ow, oh);
        const SDL_Rect dst{p.x, p.y, p.w, p.h};
        SDL_RenderCopy(g.renderer, g.texture, nullptr, &dst);
    }
    SDL_RenderPresent(g.renderer);
}

bool Changed() {
    return g.fb && g.renderer &&
           (g.needRedraw || !g.uploaded || g.uploadedVersion != g.fb->version);
}

}  // namespace

bool VideoReady() { return g.videoReady; }

bool WindowOpen() { return g.window != nullptr; }

void PresentIfChanged() {
    if (Changed()) Render();
}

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

void OnWindowEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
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
    default: break;
    }
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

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

}  // namespace device
