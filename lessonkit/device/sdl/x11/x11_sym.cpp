// x11_sym.cpp - loads the table of x11_sym.h.

#include "device/sdl/x11/x11_sym.h"

#if defined(SDL_VIDEO_DRIVER_X11)

#include <dlfcn.h>

namespace device::sdl::x11 {
namespace {

template <typename Fn>
void Look(void* lib, Fn& fn, const char* name) {
    fn = lib ? reinterpret_cast<Fn>(dlsym(lib, name)) : nullptr;
}

Functions Load() {
    Functions f;
    // Global, as SDL's X11 driver would load them: the program's own
    // handlers are then the ones that driver's Xlib calls.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_GLOBAL);
#define LESSONKIT_X11_LOOK(ret, name, params) Look(x11, f.name, #name);
#define LESSONKIT_XCB_LOOK(ret, name, params) Look(xcb, f.name, #name);
    LESSONKIT_X11_FUNCTIONS(LESSONKIT_X11_LOOK)
    LESSONKIT_XCB_FUNCTIONS(LESSONKIT_XCB_LOOK)
#undef LESSONKIT_X11_LOOK
#undef LESSONKIT_XCB_LOOK
    return f;
}

}  // namespace

bool Functions::HasXcb() const {
    bool all = true;
#define LESSONKIT_XCB_HAS(ret, name, params) all = all && (name) != nullptr;
    LESSONKIT_XCB_FUNCTIONS(LESSONKIT_XCB_HAS)
#undef LESSONKIT_XCB_HAS
    return all;
}

const Functions& Fn() {
    static const Functions f = Load();
    return f;
}

}  // namespace device::sdl::x11

#endif  // SDL_VIDEO_DRIVER_X11
