// xdamage_first - waits for the first picture on an X screen: listens to the
// X server's damage reports for the whole screen and, for each, looks at the
// damaged area only; the first area holding a pixel that is not black ends
// the wait. Prints "ready" once it listens, then the time of day of that
// report (seconds since the epoch, microseconds) and exits 0; exits 1 after
// TIMEOUT_MS without one.
//
// The time is the server's own, stamped on the report when the picture
// arrived, not when this program got round to reading it: looking at an
// earlier, black area (a whole screen of pixels fetched and scanned) must not
// make the next report seem later. Server times are milliseconds; they are
// turned into times of day by one reading of both clocks at the start.
//
//   xdamage_first [TIMEOUT_MS]
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether the image holds a pixel that is not black.
bool Lit(XImage* img) {
    if (img->bits_per_pixel == 32) {  // the usual depth-24 screen: read the rows directly
        for (int y = 0; y < img->height; ++y) {
            const char* bytes = img->data + static_cast<long>(y) * img->bytes_per_line;
            const auto* row = reinterpret_cast<const uint32_t*>(bytes);
            for (int x = 0; x < img->width; ++x)
                if ((row[x] & 0xFFFFFF) != 0) return true;
        }
        return false;
    }
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if ((XGetPixel(img, x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    const int timeoutMs = argc > 1 ? std::atoi(argv[1]) : 10000;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(d, &eventBase, &errorBase)) return 2;
    const Window root = DefaultRootWindow(d);
    // Both clocks at once: a property change on a window of our own, never
    // shown, comes back stamped with the server's time.
    const Window clockWindow = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, clockWindow, PropertyChangeMask);
    XChangeProperty(d, clockWindow, XInternAtom(d, "XDAMAGE_FIRST_CLOCK", False), XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XEvent calibration;
    do XNextEvent(d, &calibration);
    while (calibration.type != PropertyNotify);
    timeval calibratedAt{};
    gettimeofday(&calibratedAt, nullptr);
    const Time serverAt = calibration.xproperty.time;
    XDamageCreate(d, root, XDamageReportRawRectangles);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);

    timeval start{};
    gettimeofday(&start, nullptr);
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != eventBase + XDamageNotify) continue;
            const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            // Time is unsigned: the difference holds across its wrap.
            const double when = Seconds(calibratedAt) + static_cast<Time>(de->timestamp - serverAt) / 1e3;
            const XRectangle& r = de->area;
            if (r.width == 0 || r.height == 0) continue;
            XImage* img = XGetImage(d, root, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
            if (!img) continue;
            const bool lit = Lit(img);
            XDestroyImage(img);
            if (lit) {
                std::printf("%.6f\n", when);
                return 0;
            }
        }
        timeval now{};
        gettimeofday(&now, nullptr);
        const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_usec - start.tv_usec) / 1000;
        if (spent > timeoutMs) return 1;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int(timeoutMs - spent));
    }
}
