// minimal_sdl - the floor of bench/desktop.sh: the least an SDL2 program can
// do to show one palette picture full screen. It opens a window, converts a
// 640x480 picture of 16 palette colours onto the window's surface, scaled to
// the largest 4:3 rectangle (nearest neighbour), sends it with
// SDL_UpdateWindowSurface, and waits for a key or the window's close.
//
//   minimal_sdl full        asks for full screen, from a 960x720 window
//   minimal_sdl plain       a window of the desktop's size at its origin, no
//                           full-screen request (as the lessons do without a
//                           window manager)
//   minimal_sdl borderless  the same without decorations, which a window
//                           manager maps as it is
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void Draw(SDL_Window* window, const std::vector<uint8_t>& picture) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4) return;
    SDL_FillRect(s, nullptr, 0);
    uint32_t colors[16];
    for (int i = 0; i < 16; ++i)
        colors[i] = SDL_MapRGB(s->format, uint8_t(kPalette[i] >> 16), uint8_t(kPalette[i] >> 8), uint8_t(kPalette[i]));
    int w = s->w, h = s->h;
    if (int64_t(w) * 3 > int64_t(h) * 4) w = h * 4 / 3; else h = w * 3 / 4;
    const int x0 = (s->w - w) / 2, y0 = (s->h - h) / 2;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &picture[size_t((2 * y + 1) * 480 / (2 * h)) * 640];
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y + y0) * s->pitch) + x0;
        for (int x = 0; x < w; ++x) row[x] = colors[src[(2 * x + 1) * 640 / (2 * w)]];
    }
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "full";
    const bool full = std::strcmp(kind, "full") == 0;
    const Uint32 flags = std::strcmp(kind, "borderless") == 0 ? SDL_WINDOW_BORDERLESS : 0;
    // The window's own surface (shared memory on X11), not a GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    // A picture like a title page: a few coloured lines of "text" on black.
    std::vector<uint8_t> picture(640 * 480, 0);
    for (int y = 150; y < 170; ++y)
        for (int x = 220; x < 420; x += 3) picture[size_t(y) * 640 + x] = 1;
    for (int y = 195; y < 210; ++y)
        for (int x = 250; x < 390; x += 3) picture[size_t(y) * 640 + x] = 3;
    SDL_DisplayMode dm{};
    SDL_GetDesktopDisplayMode(0, &dm);
    SDL_Window* window = full ? SDL_CreateWindow("minimal_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                 960, 720, SDL_WINDOW_FULLSCREEN_DESKTOP)
                              : SDL_CreateWindow("minimal_sdl", 0, 0, dm.w, dm.h, flags);
    if (!window) {
        SDL_Log("window: %s", SDL_GetError());
        return 1;
    }
    Draw(window, picture);
    for (SDL_Event ev; SDL_WaitEvent(&ev);) {
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_QUIT) break;
        if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            Draw(window, picture);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
