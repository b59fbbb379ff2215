// sdl_wm.cpp - the desktop backend's questions to the X server: whether a
// window manager runs, and whether another program destroyed our window.
//
// A window manager's close button asks the program to close (SDL_QUIT); a
// window destroyed outright by another client instead makes SDL's next X call
// on it fail, and Xlib's default error handler would end the program with
// exit code 1. Errors about our window are taken as its closing instead.
//
// libX11 is already loaded by SDL's X11 driver; its functions are looked up
// rather than linked, so the program carries no X11 dependency of its own.

#include "device/sdl/sdl_internal.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

namespace device::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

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

}  // namespace

void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gXWindow = info.info.x11.window;
    static bool installed = false;
    if (installed) return;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void* sym = dlsym(lib ? lib : RTLD_DEFAULT, "XSetErrorHandler");
    if (!sym) return;
    using SetFn = XErrorHandlerFn (*)(XErrorHandlerFn);
    gPrevXErrorHandler = reinterpret_cast<SetFn>(sym)(OnXError);
    installed = true;
}

bool WindowGone() { return gWindowGone; }
void ForgetXWindow() { gXWindow = 0; }

// A manager names itself on the root window, as every current manager does.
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

}  // namespace device::sdl
