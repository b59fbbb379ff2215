// sdl_wm.cpp - the desktop backend's questions to the X server: whether it
// answers at all, whether a window manager runs, and whether another program
// destroyed our window.
//
// The first two are asked on a connection of our own, on a thread, before
// SDL connects: an X server can accept a connection and never reply, and
// Xlib would then wait forever inside SDL's start. The connection is made
// with xcb, a single exchange; once the server has answered, SDL starts and
// the thread meanwhile asks after the window manager, so that neither
// question delays the first frame.
//
// A window manager's close button asks the program to close (SDL_QUIT); a
// window destroyed outright by another client instead makes SDL's next X call
// on it fail, and Xlib's default error handler would end the program with
// exit code 1. Errors about our window are taken as its closing instead.
//
// libX11 and libxcb are already loaded by SDL's X11 driver; their functions
// are looked up rather than linked, so the program carries no X11 dependency
// of its own.

#include "device/sdl/sdl_internal.h"

#include <SDL_syswm.h>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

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

namespace {

// The answers of the probe connection (see StartDisplayProbe). Shared with
// its thread, which an X server that never answers leaves blocked for good.
struct Probe {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;  // the server replied to the connection (or refused it)
    bool done = false;      // the manager question is answered too
    bool manager = true;    // a window manager runs (true when unsure)
};

std::shared_ptr<Probe> gProbe;

// libxcb, loaded with libX11 by SDL's X11 driver; looked up, not linked.
struct Xcb {
    xcb_connection_t* (*connect)(const char*, int*) = nullptr;
    int (*hasError)(xcb_connection_t*) = nullptr;
    void (*disconnect)(xcb_connection_t*) = nullptr;
    const xcb_setup_t* (*getSetup)(xcb_connection_t*) = nullptr;
    xcb_screen_iterator_t (*roots)(const xcb_setup_t*) = nullptr;
    void (*nextScreen)(xcb_screen_iterator_t*) = nullptr;
    xcb_intern_atom_cookie_t (*internAtom)(xcb_connection_t*, uint8_t, uint16_t, const char*) = nullptr;
    xcb_intern_atom_reply_t* (*internAtomReply)(xcb_connection_t*, xcb_intern_atom_cookie_t,
                                                xcb_generic_error_t**) = nullptr;
    xcb_get_property_cookie_t (*getProperty)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t,
                                             uint32_t, uint32_t) = nullptr;
    xcb_get_property_reply_t* (*getPropertyReply)(xcb_connection_t*, xcb_get_property_cookie_t,
                                                  xcb_generic_error_t**) = nullptr;
    void* (*propertyValue)(const xcb_get_property_reply_t*) = nullptr;
    int (*propertyLength)(const xcb_get_property_reply_t*) = nullptr;

    bool Loaded() const {
        return connect && hasError && disconnect && getSetup && roots && nextScreen && internAtom &&
               internAtomReply && getProperty && getPropertyReply && propertyValue && propertyLength;
    }
};

const Xcb& XcbLib() {
    static const Xcb x = [] {
        Xcb l;
        void* lib = dlopen("libxcb.so.1", RTLD_LAZY);
        if (!lib) return l;
        auto get = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        };
        get(l.connect, "xcb_connect");
        get(l.hasError, "xcb_connection_has_error");
        get(l.disconnect, "xcb_disconnect");
        get(l.getSetup, "xcb_get_setup");
        get(l.roots, "xcb_setup_roots_iterator");
        get(l.nextScreen, "xcb_screen_next");
        get(l.internAtom, "xcb_intern_atom");
        get(l.internAtomReply, "xcb_intern_atom_reply");
        get(l.getProperty, "xcb_get_property");
        get(l.getPropertyReply, "xcb_get_property_reply");
        get(l.propertyValue, "xcb_get_property_value");
        get(l.propertyLength, "xcb_get_property_value_length");
        return l;
    }();
    return x;
}

// The window that `on` names in _NET_SUPPORTING_WM_CHECK, or 0. Asking a
// window that is gone gives an error reply, which is no window.
xcb_window_t NamedWindow(const Xcb& x, xcb_connection_t* c, xcb_window_t on, xcb_atom_t check) {
    xcb_get_property_reply_t* reply =
        x.getPropertyReply(c, x.getProperty(c, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return 0;
    xcb_window_t w = 0;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 && x.propertyLength(reply) == 4)
        w = *static_cast<xcb_window_t*>(x.propertyValue(reply));
    std::free(reply);
    return w;
}

// A manager names a window of its own on the root window, and that window
// names itself again, as every current manager does; a manager that has quit
// leaves the first behind, pointing at a window that is gone.
bool ManagerNamed(const Xcb& x, xcb_connection_t* c, int screen) {
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        x.internAtomReply(c, x.internAtom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;  // never named by anyone
    xcb_screen_iterator_t it = x.roots(x.getSetup(c));
    for (int i = 0; i < screen && it.rem > 0; ++i) x.nextScreen(&it);
    if (it.rem <= 0) return false;
    const xcb_window_t manager = NamedWindow(x, c, it.data->root, check);
    return manager != 0 && NamedWindow(x, c, manager, check) == manager;
}

}  // namespace

void StartDisplayProbe() {
    if (gProbe) return;
    gProbe = std::make_shared<Probe>();
    const Xcb& x = XcbLib();
    if (!x.Loaded()) {  // no xcb: SDL finds out about the server itself
        gProbe->answered = gProbe->done = true;
        return;
    }
    try {
        std::thread([probe = gProbe, &x] {
            // An X server that accepts and never answers blocks here for good.
            int screen = 0;
            xcb_connection_t* c = x.connect(nullptr, &screen);
            const bool ok = !x.hasError(c);
            {
                std::lock_guard<std::mutex> lock(probe->mutex);
                probe->answered = true;
            }
            probe->changed.notify_all();
            const bool manager = ok && ManagerNamed(x, c, screen);
            x.disconnect(c);
            std::lock_guard<std::mutex> lock(probe->mutex);
            // A refused connection: SDL's own will fail too and say why.
            probe->manager = ok ? manager : true;
            probe->done = true;
            probe->changed.notify_all();
        }).detach();
    } catch (...) {
        gProbe->answered = gProbe->done = true;
    }
}

bool ProbeAnswered(int64_t timeoutNs) {
    StartDisplayProbe();
    std::unique_lock<std::mutex> lock(gProbe->mutex);
    return gProbe->changed.wait_for(lock, std::chrono::nanoseconds(timeoutNs), [] { return gProbe->answered; });
}

bool WindowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
    StartDisplayProbe();
    // The server answered SDL just now; the two questions take a moment.
    std::unique_lock<std::mutex> lock(gProbe->mutex);
    if (!gProbe->changed.wait_for(lock, std::chrono::seconds(3), [] { return gProbe->done; })) return true;
    return gProbe->manager;
}
#else
void StartDisplayProbe() {}
bool ProbeAnswered(int64_t) { return true; }
bool WindowManagerRuns() { return true; }
void WatchXWindow(SDL_Window*) {}
bool WindowGone() { return false; }
void ForgetXWindow() {}
#endif

}  // namespace device::sdl
