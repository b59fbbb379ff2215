// sdl_wm.cpp - the desktop backend's questions to the X server: whether it
// answers at all, whether a window manager runs, and whether another program
// destroyed our window.
//
// Whether it answers: an X server can accept a connection and never reply,
// and Xlib would then wait forever inside SDL's start. Before SDL connects,
// a socket of our own sends the opening of the protocol and waits a few
// seconds for any reply. It is all done on the program's one thread, without
// a second thread or process, which would slow SDL's start (see
// sdl_faults.cpp).
//
// Whether a window manager runs is asked on an xcb connection of our own
// once SDL has connected.
//
// A window manager's close button asks the program to close (SDL_QUIT); a
// window destroyed outright by another client instead makes SDL's next X call
// on it fail, and Xlib's default error handler would end the program with
// exit code 1. Errors about our window are taken as its closing instead.
//
// libX11 and libxcb are already loaded by SDL's X11 driver; their functions
// are looked up rather than linked, so the program carries no X11 dependency
// of its own.

#include "device/clock.h"
#include "device/sdl/sdl_internal.h"

#include <SDL_syswm.h>

#include <xcb/xcb.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <type_traits>
#include <unistd.h>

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

Xcb LoadXcb() {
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
    xcb_intern_atom_reply_t* atom = x.internAtomReply(c, x.internAtom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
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

// The socket of a connection to the X server that DISPLAY names, or -1 when
// it names none that we can reach (SDL then tries and says why). Local
// displays (":N", "unix:N") use the server's socket, named or abstract;
// others TCP port 6000 + N.
int ConnectDisplay(const char* display) {
    const char* colon = display ? std::strrchr(display, ':') : nullptr;
    if (!colon) return -1;
    std::string host(display, static_cast<std::size_t>(colon - display));
    if (host.rfind("tcp/", 0) == 0) host.erase(0, 4);
    int number = 0;
    const char* p = colon + 1;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    while (std::isdigit(static_cast<unsigned char>(*p)) && number < 10000) number = number * 10 + (*p++ - '0');
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        for (bool abstract : {true, false}) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0) return -1;
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::size_t at = abstract ? 1 : 0;  // an abstract name starts with a zero byte
            std::memcpy(addr.sun_path + at, path.data(), path.size());
            // A named socket's path ends with its zero byte; an abstract name has none.
            const std::size_t nameLen = at + path.size() + (abstract ? 0 : 1);
            const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + nameLen);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) return fd;
            close(fd);
        }
        return -1;
    }
    if (host[0] == '/') return -1;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next) {
        fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd >= 0 && connect(fd, ai->ai_addr, ai->ai_addrlen) != 0 && errno != EINPROGRESS) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Waits until `fd` is ready for `events` or `until` (monotonic ns) has
// passed; a signal that does not end the program is handled on the way.
bool WaitFor(int fd, short events, int64_t until) {
    for (;;) {
        const int64_t left = until - MonoNs();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, static_cast<int>((left + 999'999) / 1'000'000));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
        HandleSignal();
    }
}

}  // namespace

bool ProbeAnswered(int64_t timeoutNs) {
    const int64_t until = MonoNs() + timeoutNs;
    const int fd = ConnectDisplay(SDL_getenv("DISPLAY"));
    if (fd < 0) return true;  // nothing to wait on: SDL's own attempt decides
    // The client's opening: byte order, protocol 11.0, no authorisation.
    // Any reply (accepted, refused, or asking for more) is an answer.
    static const unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool answered = false;
    if (WaitFor(fd, POLLOUT, until) && send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) == sizeof kSetup &&
        WaitFor(fd, POLLIN, until)) {
        unsigned char reply = 0;
        answered = recv(fd, &reply, 1, 0) >= 0;
    }
    close(fd);
    return answered;
}

bool WindowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return true;
    static const Xcb x = LoadXcb();
    if (!x.Loaded()) return true;
    // The server has just answered SDL.
    int screen = 0;
    xcb_connection_t* c = x.connect(nullptr, &screen);
    const bool manager = x.hasError(c) || ManagerNamed(x, c, screen);
    x.disconnect(c);
    return manager;
}
#else
bool ProbeAnswered(int64_t) { return true; }
bool WindowManagerRuns() { return true; }
void WatchXWindow(SDL_Window*) {}
bool WindowGone() { return false; }
void ForgetXWindow() {}
#endif

}  // namespace device::sdl
