// x11_wm.cpp - the desktop backend's questions to the X server about
// windows: whether a window manager runs, and whether another program
// destroyed our window; and the full-screen state a new window is mapped in.
//
// A window asks for full screen before it is first mapped, in the state
// property the manager reads when it takes the window on, so the manager
// maps it full-screen at once: no decorated frame at the windowed size first,
// no resize after it, and the first picture goes into the window's one
// surface. Later switches go to the manager as the standard request. SDL is
// not told: asked for full screen, it would wait a tenth of a second for the
// resize that a window made at the desktop's size never gets.
//
// Whether a window manager runs is asked on an xcb connection of our own
// once SDL has connected.
//
// A window manager's close button asks the program to close (SDL_QUIT); a
// window destroyed outright by another client instead makes SDL's next X call
// on it fail, and Xlib's default error handler would end the program with
// exit code 1. Errors about our window are taken as its closing instead.
// The handler is installed before SDL's video starts: SDL keeps the handler
// it found then and puts it back as it shuts down, just before it closes its
// connections, and an error still to be read on them (a late wake-up sent to
// the window already destroyed) must meet ours, not Xlib's exit.

#include "device/sdl/sdl_internal.h"
#include "device/sdl/x11/x11_sym.h"

#include <cstdlib>

namespace device::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

constexpr unsigned char kXSendEvent = 25;  // X_SendEvent's request code

XErrorHandler PreviousHandler() { return reinterpret_cast<XErrorHandler>(gSdl.x11.previousHandler); }

int OnXError(::Display* display, XErrorEvent* e) {
    X11State& x = gSdl.x11;
    if (x.windowGone) return 0;  // on our way out: later errors are its echoes
    // SDL wakes its own event wait with a message to the window, sent on a
    // second connection: one that reaches the server after the window was
    // destroyed fails, and nothing is lost.
    if (e->error_code == BadWindow && e->request_code == kXSendEvent) return 0;
    if (x.window != 0 && e->resourceid == x.window) {
        x.windowGone = true;
        return 0;
    }
    const XErrorHandler previous = PreviousHandler();
    return previous ? previous(display, e) : 0;
}

}  // namespace

void CatchXErrors() {
    X11State& x = gSdl.x11;
    if (x.handlerInstalled || !x11::Fn().XSetErrorHandler) return;
    x.previousHandler = reinterpret_cast<void (*)()>(x11::Fn().XSetErrorHandler(OnXError));
    x.handlerInstalled = true;
}

void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gSdl.x11.window = info.info.x11.window;
}

bool WindowGone() { return gSdl.x11.windowGone; }
void ForgetXWindow() { gSdl.x11.window = 0; }

void ResetX11() {
    X11State& x = gSdl.x11;
    if (x.handlerInstalled) x11::Fn().XSetErrorHandler(PreviousHandler());
    x.window = 0;
    x.windowGone = false;
    x.handlerInstalled = false;
    x.previousHandler = nullptr;
}

bool SetFullscreenState(SDL_Window* window, bool on) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const x11::Functions& x = x11::Fn();
    if (!x.XInternAtom || !x.XChangeProperty || !x.XDeleteProperty || !x.XDefaultRootWindow || !x.XSendEvent ||
        !x.XFlush)
        return false;
    // On SDL's own connection, so it comes in order with SDL's requests (the
    // property before SDL's map request).
    ::Display* display = info.info.x11.display;
    const ::Window w = info.info.x11.window;
    const Atom state = x.XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = x.XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (state == None || fullscreen == None) return false;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
        if (on) {
            x.XChangeProperty(display, w, state, XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(&fullscreen), 1);
        } else {
            x.XDeleteProperty(display, w, state);
        }
        return true;
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = state;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    ev.xclient.data.l[1] = long(fullscreen);
    ev.xclient.data.l[3] = 1;  // from an application
    const ::Window root = x.XDefaultRootWindow(display);
    if (!x.XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev)) return false;
    x.XFlush(display);
    return true;
}

namespace {

// The window that `on` names in _NET_SUPPORTING_WM_CHECK, or 0. Asking a
// window that is gone gives an error reply, which is no window.
xcb_window_t NamedWindow(const x11::Functions& x, xcb_connection_t* c, xcb_window_t on, xcb_atom_t check) {
    xcb_get_property_reply_t* reply =
        x.xcb_get_property_reply(c, x.xcb_get_property(c, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return 0;
    xcb_window_t w = 0;
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32 && x.xcb_get_property_value_length(reply) == 4)
        w = *static_cast<xcb_window_t*>(x.xcb_get_property_value(reply));
    std::free(reply);
    return w;
}

// A manager names a window of its own on the root window, and that window
// names itself again, as every current manager does; a manager that has quit
// leaves the first behind, pointing at a window that is gone.
bool ManagerNamed(const x11::Functions& x, xcb_connection_t* c, int screen) {
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = x.xcb_intern_atom_reply(c, x.xcb_intern_atom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;  // never named by anyone
    xcb_screen_iterator_t it = x.xcb_setup_roots_iterator(x.xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem > 0; ++i) x.xcb_screen_next(&it);
    if (it.rem <= 0) return false;
    const xcb_window_t manager = NamedWindow(x, c, it.data->root, check);
    return manager != 0 && NamedWindow(x, c, manager, check) == manager;
}

}  // namespace

bool WindowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
    const x11::Functions& x = x11::Fn();
    if (!x.HasXcb()) return true;
    // The server has just answered SDL.
    int screen = 0;
    xcb_connection_t* c = x.xcb_connect(nullptr, &screen);
    const bool manager = x.xcb_connection_has_error(c) || ManagerNamed(x, c, screen);
    x.xcb_disconnect(c);
    return manager;
}
#else
bool WindowManagerRuns() { return true; }
bool SetFullscreenState(SDL_Window*, bool) { return false; }
void CatchXErrors() {}
void WatchXWindow(SDL_Window*) {}
bool WindowGone() { return false; }
void ForgetXWindow() {}
void ResetX11() { gSdl.x11 = X11State{}; }
#endif

}  // namespace device::sdl
