// xdamage_first - waits for the first picture on an X screen to settle where
// a title line stands: listens to the X server's damage reports for the whole
// screen and, for each report that touches the title's box (the middle half
// of the screen's width, an eighth of its height around the upper third, where
// the lessons' title line and the floor's picture both lie), reads that box
// back. The picture has settled when the box holds a pixel that is not black
// and no report has touched it for QUIET_MS; the time printed is the stamp of
// the report after which the box has looked as it does at the end. So an
// empty window, a window manager's decorated frame at another size, or a
// first picture drawn again into a resized window, do not count: only the
// title where it stays.
//
// Prints "ready" once it listens, then the time of day of that report
// (seconds since the epoch, microseconds), then the number of reports that
// changed the box, and exits 0; exits 1 after TIMEOUT_MS without a settled
// picture.
//
// The time is the server's own, stamped on the report when the picture
// arrived, not when this program got round to reading it: reading the box
// back must not make a later report seem later. Server times are
// milliseconds; they are turned into times of day by one reading of both
// clocks at the start.
//
//   xdamage_first [TIMEOUT_MS [QUIET_MS]]
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The box's pixels, 0xRRGGBB, row by row.
std::vector<uint32_t> Pixels(XImage* img) {
    std::vector<uint32_t> v(size_t(img->width) * size_t(img->height));
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            v[size_t(y) * size_t(img->width) + size_t(x)] = uint32_t(XGetPixel(img, x, y) & 0xFFFFFF);
    return v;
}

bool Lit(const std::vector<uint32_t>& v) {
    for (uint32_t p : v)
        if (p != 0) return true;
    return false;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

long MsSince(const timeval& t) {
    timeval now{};
    gettimeofday(&now, nullptr);
    return (now.tv_sec - t.tv_sec) * 1000 + (now.tv_usec - t.tv_usec) / 1000;
}

}  // namespace

int main(int argc, char** argv) {
    const int timeoutMs = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int quietMs = argc > 2 ? std::atoi(argv[2]) : 300;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(d, &eventBase, &errorBase)) return 2;
    const Window root = DefaultRootWindow(d);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const int bx = sw / 4, bw = sw / 2, bh = sh / 8, by = sh / 3 - bh / 2;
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

    timeval start{}, lastTouch{};
    gettimeofday(&start, nullptr);
    std::vector<uint32_t> box;  // as last read back
    bool lit = false;
    double settledAt = 0;
    int changes = 0;
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != eventBase + XDamageNotify) continue;
            const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            const XRectangle& r = de->area;
            if (r.x + r.width <= bx || r.x >= bx + bw || r.y + r.height <= by || r.y >= by + bh) continue;
            gettimeofday(&lastTouch, nullptr);
            XImage* img = XGetImage(d, root, bx, by, unsigned(bw), unsigned(bh), AllPlanes, ZPixmap);
            if (!img) continue;
            std::vector<uint32_t> now = Pixels(img);
            XDestroyImage(img);
            if (now == box) continue;
            box.swap(now);
            lit = Lit(box);
            ++changes;
            // Time is unsigned: the difference holds across its wrap.
            settledAt = Seconds(calibratedAt) + static_cast<Time>(de->timestamp - serverAt) / 1e3;
        }
        if (lit && MsSince(lastTouch) >= quietMs) {
            std::printf("%.6f\n%d\n", settledAt, changes);
            return 0;
        }
        const long spent = MsSince(start);
        if (spent > timeoutMs) return 1;
        long wait = timeoutMs - spent;
        if (lit && quietMs - MsSince(lastTouch) < wait) wait = quietMs - MsSince(lastTouch) + 1;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int(wait));
    }
}
