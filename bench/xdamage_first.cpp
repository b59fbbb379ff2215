// xdamage_first - waits for the first picture on an X screen: listens to the
// X server's damage reports for the whole screen and, for each, looks at the
// damaged area only; the first area holding a pixel that is not black ends
// the wait. Prints "ready" once it listens, then the time of day of that
// report (seconds since the epoch, microseconds) and exits 0; exits 1 after
// TIMEOUT_MS without one.
//
//   xdamage_first [TIMEOUT_MS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int timeoutMs = argc > 1 ? std::atoi(argv[1]) : 10000;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(d, &eventBase, &errorBase)) return 2;
    const Window root = DefaultRootWindow(d);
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
            timeval when{};
            gettimeofday(&when, nullptr);
            const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            const XRectangle& r = de->area;
            if (r.width == 0 || r.height == 0) continue;
            XImage* img = XGetImage(d, root, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
            if (!img) continue;
            bool lit = false;
            for (int y = 0; y < r.height && !lit; ++y)
                for (int x = 0; x < r.width && !lit; ++x) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
            XDestroyImage(img);
            if (lit) {
                std::printf("%ld.%06ld\n", long(when.tv_sec), long(when.tv_usec));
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
