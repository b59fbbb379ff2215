// x11_probe.cpp - whether the X server answers, and a connection to it lost.
//
// Whether it answers: an X server can accept a connection and never reply,
// and Xlib would then wait forever inside SDL's start. Before SDL connects,
// a socket of our own sends the opening of the protocol and waits a few
// seconds for the server's whole reply; when it does not come in full (or
// is no reply at all) there counts as no display, and the program says so
// with the usual failure lines. It is all done on the
// program's one thread, without a second thread or process, which would slow
// SDL's start (see sdl_watchdog.cpp).
//
// A lost connection: Xlib would print its own message and end the program
// without our speaker being switched off. Our handler does that itself, says
// what happened and ends with exit code 1.

#include "device/clock.h"
#include "device/sdl/sdl_internal.h"
#include "device/sdl/x11/x11_sym.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace device::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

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

int OnDisplayLost(::Display*) {
    ArmWatchdog(1);
    ConsoleWrite("Graphics error: The connection to the display was lost\nProgram aborted...\n");
    CloseAudio();
    _exit(1);
}

// True when the program would talk to an X server.
bool OnX11() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && SDL_strcasestr(driver, "x11") == nullptr) return false;
    const char* display = SDL_getenv("DISPLAY");
    return display && *display;
}

// Reads the server's whole reply to the connection's opening by `until`:
// true when it came in full (accepted, refused or asking for more) or the
// server hung up (SDL's own attempt then fails at once), false when it
// stalled on the way or sent what is no reply.
bool WholeReply(int fd, int64_t until) {
    // The reply's first 8 bytes: its kind (0 refused, 1 accepted, 2 asking
    // for more), for the first two the protocol's major version, and the
    // length of what follows in 4-byte units, in our byte order.
    unsigned char head[8] = {};
    std::size_t got = 0;
    std::size_t want = sizeof head;
    unsigned char rest[4096];
    while (got < want) {
        if (!WaitFor(fd, POLLIN, until)) return false;
        unsigned char* into = got < sizeof head ? head + got : rest;
        const std::size_t room = got < sizeof head ? sizeof head - got : std::min(sizeof rest, want - got);
        const ssize_t n = recv(fd, into, room, 0);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return true;
        }
        got += static_cast<std::size_t>(n);
        if (got == sizeof head && want == sizeof head) {
            const int kind = head[0];
            const int major = head[2] | head[3] << 8;
            if (kind > 2 || (kind < 2 && major != 11)) return false;
            want += std::size_t{4} * static_cast<std::size_t>(head[6] | head[7] << 8);
        }
    }
    return true;
}

// False when the X server that DISPLAY names got a connection and did not
// answer it in full within `timeoutNs`.
bool ProbeAnswered(int64_t timeoutNs) {
    const int64_t until = MonoNs() + timeoutNs;
    const int fd = ConnectDisplay(SDL_getenv("DISPLAY"));
    if (fd < 0) return true;  // nothing to wait on: SDL's own attempt decides
    // The client's opening: byte order, protocol 11.0, no authorisation. A
    // server that wants one refuses it, which is an answer all the same.
    static const unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bool answered = WaitFor(fd, POLLOUT, until) &&
                          send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) == sizeof kSetup && WholeReply(fd, until);
    close(fd);
    return answered;
}

}  // namespace

bool DisplayAnswers(int64_t timeoutNs) {
    if (!OnX11()) return true;
    if (const auto setHandler = x11::Fn().XSetIOErrorHandler) setHandler(OnDisplayLost);
    return ProbeAnswered(timeoutNs);
}
#else
bool DisplayAnswers(int64_t) { return true; }
#endif

}  // namespace device::sdl
