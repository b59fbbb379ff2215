// sdl_console.cpp - the desktop backend's text console: failure lines on
// stderr, the lesson's console text on stdout, keys and lines read from
// standard input while no window is open. Text that cannot be written (a
// closed pipe, a full disk) is reported once on stderr and dropped.

#include "device/device.h"
#include "device/sdl/sdl_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace device::sdl {

void ReportFailure(const char* what, const char* why) {
    std::fprintf(stderr, "lessonkit: %s failed: %s\n", what, why && *why ? why : "unknown error");
}

void ReportOnce(const char* what) {
    if (!gSdl.console.reported.insert(what).second) return;
    std::fprintf(stderr, "lessonkit: %s failed: %s\n", what, SDL_GetError());
}

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && devNull >= 0) dup2(devNull, 2);
    if (devNull >= 0) close(devNull);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
}

namespace {

// Runs `write` with SIGPIPE held back on this thread: when the reader of a
// pipe has gone, the write fails (EPIPE) like any other instead of killing
// the program unheard, and the signal it raised is taken away before the
// mask is restored.
template <typename Write>
void WithoutSigpipe(Write write) {
    sigset_t pipe, old, pending;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    write();
    sigemptyset(&pending);
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{};
        while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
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

uint8_t ReadConsoleKey() {
    char c = 0;
    if (!ReadStdinByte(c)) return 13;  // the end of input reads as Enter
    return c == '\n' ? 13 : uint8_t(c);
}

}  // namespace device::sdl

namespace device {

using namespace device::sdl;

bool ConsoleWrite(const std::string& text) {
    bool ok = true;
    WithoutSigpipe([&text, &ok] {
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        if (std::fflush(stdout) == 0 && written) return;
        ok = false;
        const int error = errno;
        // What could not be written is dropped, so that the exit's own
        // flush does not try it again.
        __fpurge(stdout);
        std::clearerr(stdout);
        if (gSdl.console.outputReported) return;
        gSdl.console.outputReported = true;
        std::fprintf(stderr, "lessonkit: console output failed: %s\n", std::strerror(error));
    });
    return ok;
}

namespace {

// Whether descriptors a and b are one file (a terminal both write to).
bool SameFile(int a, int b) {
    struct stat sa {}, sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// `text` with each line broken at spaces into lines of at most `width`
// characters where it can be: SDL's message box does not wrap its text.
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = out.size() - 1;
        if (out.size() - lineStart > width && lastSpace != std::string::npos && lastSpace > lineStart) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

void ReportStartFailure(const std::string& text, bool displayWorks) {
    std::fflush(stdout);
    if (!SameFile(1, 2)) {
        WithoutSigpipe([&text] {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        });
    }
    // From a menu: no terminal to read either output, nor to type Enter in.
    if (!displayWorks || isatty(0) || isatty(1) || isatty(2) || !HasDisplay()) return;
    std::string message = Wrapped(text, 60);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const std::string title = gSdl.window.name.title.empty() ? "Fraction lessons" : gSdl.window.name.title;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

void ConsoleReadLine() {
    std::fflush(stdout);
    char c = 0;
    while (ReadStdinByte(c)) {
        if (c == '\n') return;
    }
}

}  // namespace device
