// xprobe - reads the pixels and windows of an X display for the Xvfb tests and
// the start-up benchmark, so that no screenshot has to be parsed.
//
//   xprobe black                      exit 0 if the whole root window is black
//   xprobe shot FILE.png              write the root window to FILE.png (a
//                                     picture to look at when a case fails)
//   xprobe count RRGGBB               print the number of pixels of that colour
//   xprobe box RRGGBB                 print "X0 Y0 X1 Y1 COUNT", the bounding box
//                                     of that colour (exit 1 if none)
//   xprobe wait RRGGBB [TIMEOUT_MS]   wait until a pixel of that colour appears;
//                                     print the milliseconds waited
//   xprobe wait-black [TIMEOUT_MS]    wait until the root window is all black
//   xprobe wait-nonblack [TIMEOUT_MS] [SINCE] [POLL_MS]
//                                     wait until any pixel is not black; print
//                                     the milliseconds since SINCE (seconds
//                                     since the epoch with a fraction, as
//                                     bash's $EPOCHREALTIME), or since the
//                                     start of the wait; POLL_MS (default 1)
//                                     between looks
//   xprobe wait-drawn X0 Y0 X1 Y1 [TIMEOUT_MS]
//                                     wait until a pixel that is not black
//                                     appears inside that rectangle
//   xprobe clusters X0 Y0 X1 Y1 GAP  print "XA XB" for each run of columns
//                                     inside that rectangle that hold a pixel
//                                     that is not black, runs less than GAP
//                                     columns apart counting as one (the
//                                     choices on a quiz's answer row)
//   xprobe cursor                     print "hidden" (exit 0) when the mouse
//                                     pointer's image is wholly transparent,
//                                     else "shown WxH" (exit 1)
//   xprobe window NAME [TIMEOUT_MS]   wait for a mapped window of that name;
//                                     print its id
//   xprobe geometry NAME              print "X Y W H" of that window
//   xprobe close NAME                 ask that window to close, as a window
//                                     manager's close button does
//                                     (WM_DELETE_WINDOW)
//   xprobe unfocus                    take the keyboard focus from every
//                                     window (as when the pupil turns to
//                                     another program)
//   xprobe names NAME                 print that window's _NET_WM_NAME, its
//                                     WM_CLASS (instance and class) and the
//                                     sizes of its _NET_WM_ICON pictures, a line
//                                     each: "name: ...", "class: I C",
//                                     "icon: WxH ..."
//   xprobe icon NAME FILE.png         exit 0 when a picture of that window's
//                                     _NET_WM_ICON is the picture in FILE, pixel
//                                     for pixel
//   xprobe wm                         run as a minimal window manager until
//                                     killed: maps and focuses new windows and
//                                     honours full-screen requests
//                                     (_NET_WM_STATE_FULLSCREEN), as a
//                                     desktop's window manager does
//
// The display is $DISPLAY. Exit code 0 on success, 1 when the condition was
// not met (or timed out), 2 on a usage or connection error.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <png.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <functional>
#include <string>
#include <vector>
#include <thread>

namespace {

Display* dpy = nullptr;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double EpochMs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// The root window's image: through shared memory where the server offers it
// (one copy, about a millisecond for a full screen), else over the socket.
struct RootImage {
    XImage* img = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;

    XImage* Grab() {
        const Window root = DefaultRootWindow(dpy);
        XWindowAttributes wa;
        XGetWindowAttributes(dpy, root, &wa);
        if (img && (img->width != wa.width || img->height != wa.height)) Release();
        if (!img && XShmQueryExtension(dpy)) {
            img = XShmCreateImage(dpy, wa.visual, unsigned(wa.depth), ZPixmap, nullptr, &shm,
                                  unsigned(wa.width), unsigned(wa.height));
            if (img) {
                shm.shmid = shmget(IPC_PRIVATE, size_t(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
                shm.shmaddr = img->data = shm.shmid >= 0 ? static_cast<char*>(shmat(shm.shmid, nullptr, 0)) : nullptr;
                shm.readOnly = False;
                if (shm.shmaddr && shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &shm)) {
                    XSync(dpy, False);
                    shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
                    shared = true;
                } else {
                    if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
                    img->data = nullptr;
                    XDestroyImage(img);
                    img = nullptr;
                }
            }
        }
        if (shared) return XShmGetImage(dpy, root, img, 0, 0, AllPlanes) ? img : nullptr;
        if (img) XDestroyImage(img);
        img = XGetImage(dpy, root, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
        return img;
    }

    void Release() {
        if (!img) return;
        if (shared) {
            XShmDetach(dpy, &shm);
            XSync(dpy, False);
            img->data = nullptr;
            shmdt(shm.shmaddr);
        }
        XDestroyImage(img);
        img = nullptr;
        shared = false;
    }
};

RootImage gRoot;

struct Rect {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;  // inclusive; the whole screen by default
};

// Calls `fn` with each pixel of the root window inside `r` as 0xRRGGBB until
// it returns false. Returns false if the image could not be read.
bool ForEachPixel(const std::function<bool(int x, int y, uint32_t rgb)>& fn, Rect r = {}) {
    XImage* img = gRoot.Grab();
    if (!img) return false;
    const int rs = Shift(img->red_mask), gs = Shift(img->green_mask), bs = Shift(img->blue_mask);
    const unsigned long rm = img->red_mask >> rs, gm = img->green_mask >> gs, bm = img->blue_mask >> bs;
    const bool fast = img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 &&
                      img->green_mask == 0xFF00 && img->blue_mask == 0xFF &&
                      img->byte_order == LSBFirst;
    bool go = true;
    const int xEnd = r.x1 < img->width - 1 ? r.x1 : img->width - 1;
    const int yEnd = r.y1 < img->height - 1 ? r.y1 : img->height - 1;
    for (int y = r.y0 > 0 ? r.y0 : 0; y <= yEnd && go; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img->data + size_t(y) * img->bytes_per_line);
        for (int x = r.x0 > 0 ? r.x0 : 0; x <= xEnd; ++x) {
            uint32_t rgb;
            if (fast) {
                rgb = row[x] & 0xFFFFFF;
            } else {
                const unsigned long p = XGetPixel(img, x, y);
                const uint32_t r = uint32_t(((p >> rs) & rm) * 255 / (rm ? rm : 1));
                const uint32_t g = uint32_t(((p >> gs) & gm) * 255 / (gm ? gm : 1));
                const uint32_t b = uint32_t(((p >> bs) & bm) * 255 / (bm ? bm : 1));
                rgb = (r << 16) | (g << 8) | b;
            }
            if (!fn(x, y, rgb)) {
                go = false;
                break;
            }
        }
    }
    return true;
}

// True when any pixel satisfies `pred`; scans the image directly when it is
// the usual 32-bit 0xRRGGBB layout (a full screen in about a millisecond).
template <typename Pred>
bool AnyPixel(Pred pred) {
    XImage* img = gRoot.Grab();
    if (!img) return false;
    if (img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
        img->blue_mask == 0xFF && img->byte_order == LSBFirst) {
        for (int y = 0; y < img->height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(img->data + size_t(y) * img->bytes_per_line);
            for (int x = 0; x < img->width; ++x) {
                if (pred(row[x] & 0xFFFFFF)) return true;
            }
        }
        return false;
    }
    bool found = false;
    ForEachPixel([&](int, int, uint32_t rgb) {
        if (pred(rgb)) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

uint32_t ParseColor(const char* s) {
    if (s[0] == '#') ++s;
    return uint32_t(std::strtoul(s, nullptr, 16)) & 0xFFFFFF;
}

// Waits until `cond` holds, looking every `pollMs`. Returns the milliseconds
// waited, or a negative number on timeout.
double WaitFor(const std::function<bool()>& cond, double timeoutMs, double pollMs) {
    const double start = NowMs();
    for (;;) {
        if (cond()) return NowMs() - start;
        if (NowMs() - start > timeoutMs) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(int64_t(pollMs * 1000)));
    }
}

std::string WindowName(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

// Depth-first search for a mapped window called `name`.
Window FindWindow(Window w, const std::string& name) {
    XWindowAttributes wa;
    if (w != DefaultRootWindow(dpy)) {
        if (!XGetWindowAttributes(dpy, w, &wa)) return 0;
        if (wa.map_state == IsViewable && WindowName(w) == name) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = FindWindow(kids[i], name);
        if (kids) XFree(kids);
    }
    return found;
}

// ---- the window's names and icon ----

// A property of `w` of any type, as Xlib hands it over (32-bit items as longs).
std::vector<unsigned char> Property(Window w, const char* name, Atom& type, int& format, unsigned long& items) {
    std::vector<unsigned char> out;
    unsigned char* data = nullptr;
    unsigned long after = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1 << 24, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success && data) {
        const std::size_t unit = format == 32 ? sizeof(long) : std::size_t(format / 8);
        out.assign(data, data + items * unit);
        XFree(data);
    }
    return out;
}

// The pictures of _NET_WM_ICON: width, height, then width * height ARGB items each.
struct IconPicture {
    unsigned long w = 0, h = 0;
    std::vector<uint32_t> argb;
};
std::vector<IconPicture> Icons(Window w) {
    Atom type;
    int format = 0;
    unsigned long items = 0;
    const std::vector<unsigned char> raw = Property(w, "_NET_WM_ICON", type, format, items);
    std::vector<IconPicture> icons;
    if (format != 32) return icons;
    const long* v = reinterpret_cast<const long*>(raw.data());
    for (unsigned long i = 0; i + 2 <= items;) {
        IconPicture p;
        p.w = static_cast<unsigned long>(v[i]), p.h = static_cast<unsigned long>(v[i + 1]);
        i += 2;
        if (p.w * p.h > items - i) break;
        for (unsigned long k = 0; k < p.w * p.h; ++k) p.argb.push_back(static_cast<uint32_t>(v[i + k]));
        i += p.w * p.h;
        icons.push_back(std::move(p));
    }
    return icons;
}

int PrintNames(Window w) {
    Atom type;
    int format = 0;
    unsigned long items = 0;
    const std::vector<unsigned char> name = Property(w, "_NET_WM_NAME", type, format, items);
    std::printf("name: %.*s\n", int(name.size()), reinterpret_cast<const char*>(name.data()));
    const std::vector<unsigned char> cls = Property(w, "WM_CLASS", type, format, items);
    const std::string both(cls.begin(), cls.end());
    const std::size_t nul = both.find('\0');
    std::string instance = both.substr(0, nul), klass = nul == std::string::npos ? "" : both.substr(nul + 1);
    if (!klass.empty() && klass.back() == '\0') klass.pop_back();
    std::printf("class: %s %s\n", instance.c_str(), klass.c_str());
    std::printf("icon:");
    for (const IconPicture& p : Icons(w)) std::printf(" %lux%lu", p.w, p.h);
    std::printf("\n");
    return 0;
}

int CompareIcon(Window w, const char* file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file)) {
        std::fprintf(stderr, "xprobe: %s is not a PNG\n", file);
        return 2;
    }
    png.format = PNG_FORMAT_BGRA;  // on a little-endian machine each pixel reads as 0xAARRGGBB
    std::vector<uint32_t> pixels(std::size_t(png.width) * png.height);
    const bool read = png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!read) return 2;
    for (const IconPicture& p : Icons(w))
        if (p.w == png.width && p.h == png.height) {
            if (p.argb == pixels) return 0;
            std::size_t differ = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i) differ += p.argb[i] != pixels[i];
            std::printf("%zu of %zu pixels differ\n", differ, pixels.size());
            return 1;
        }
    std::printf("no %ux%u picture in _NET_WM_ICON\n", png.width, png.height);
    return 1;
}

// ---- a minimal window manager ----
//
// SDL asks the window manager for full-screen (_NET_WM_STATE_FULLSCREEN) and
// waits for its answer; on a bare X server nobody answers. This one answers
// the way desktop window managers do, without decorations: full-screen windows
// cover the screen, others get the geometry they ask for, a new window gets
// the keyboard focus.

struct WmAtoms {
    Atom supported, check, name, utf8, state, fullscreen, active, extents, requestExtents;
};

struct Client {
    bool fullscreen = false;
    int x = 0, y = 0, w = 0, h = 0;  // geometry to return to from full-screen
};

void SetAtomList(Window w, Atom prop, const Atom* atoms, int n) {
    XChangeProperty(dpy, w, prop, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), n);
}

bool HasState(Window w, const WmAtoms& a, Atom which) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(dpy, w, a.state, 0, 64, False, XA_ATOM, &type, &format, &n, &after, &data) ==
            Success && data) {
        const Atom* list = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n; ++i) found |= list[i] == which;
        XFree(data);
    }
    return found;
}

void SetFullscreen(Window w, Client& c, bool on, const WmAtoms& a) {
    const Window root = DefaultRootWindow(dpy);
    XWindowAttributes ra;
    XGetWindowAttributes(dpy, root, &ra);
    if (on && !c.fullscreen) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, w, &wa)) {
            c.x = wa.x;
            c.y = wa.y;
            c.w = wa.width;
            c.h = wa.height;
        }
    }
    c.fullscreen = on;
    if (on) {
        SetAtomList(w, a.state, &a.fullscreen, 1);
        XMoveResizeWindow(dpy, w, 0, 0, unsigned(ra.width), unsigned(ra.height));
        XRaiseWindow(dpy, w);
    } else {
        XDeleteProperty(dpy, w, a.state);
        if (c.w > 0 && c.h > 0) XMoveResizeWindow(dpy, w, c.x, c.y, unsigned(c.w), unsigned(c.h));
    }
}

int RunWm() {
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(dpy, False);
    WmAtoms a{};
    a.supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    a.check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    a.name = XInternAtom(dpy, "_NET_WM_NAME", False);
    a.utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    a.state = XInternAtom(dpy, "_NET_WM_STATE", False);
    a.fullscreen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
    a.active = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    a.extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
    a.requestExtents = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);

    const Window check = XCreateSimpleWindow(dpy, root, -1, -1, 1, 1, 0, 0, 0);
    XChangeProperty(dpy, root, a.check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(dpy, check, a.check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(dpy, check, a.name, a.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("xprobe"), 6);
    const Atom supported[] = {a.supported, a.check, a.state, a.fullscreen, a.active, a.extents,
                              a.requestExtents};
    SetAtomList(root, a.supported, supported, int(sizeof supported / sizeof supported[0]));
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<Window, Client> clients;
    const long noExtents[4] = {0, 0, 0, 0};
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        switch (ev.type) {
        case MapRequest: {
            const Window w = ev.xmaprequest.window;
            Client& c = clients[w];
            XChangeProperty(dpy, w, a.extents, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(noExtents), 4);
            if (HasState(w, a, a.fullscreen)) SetFullscreen(w, c, true, a);
            XMapRaised(dpy, w);
            XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
            break;
        }
        case ConfigureRequest: {
            const XConfigureRequestEvent& r = ev.xconfigurerequest;
            auto it = clients.find(r.window);
            if (it != clients.end() && it->second.fullscreen) {
                // A full-screen window keeps the screen; tell it so.
                XWindowAttributes wa;
                XGetWindowAttributes(dpy, r.window, &wa);
                XEvent ce{};
                ce.xconfigure.type = ConfigureNotify;
                ce.xconfigure.event = r.window;
                ce.xconfigure.window = r.window;
                ce.xconfigure.x = wa.x;
                ce.xconfigure.y = wa.y;
                ce.xconfigure.width = wa.width;
                ce.xconfigure.height = wa.height;
                XSendEvent(dpy, r.window, False, StructureNotifyMask, &ce);
                break;
            }
            XWindowChanges wc{};
            wc.x = r.x;
            wc.y = r.y;
            wc.width = r.width;
            wc.height = r.height;
            wc.border_width = r.border_width;
            wc.sibling = r.above;
            wc.stack_mode = r.detail;
            XConfigureWindow(dpy, r.window, unsigned(r.value_mask), &wc);
            break;
        }
        case ClientMessage: {
            const XClientMessageEvent& m = ev.xclient;
            if (m.message_type == a.state) {
                if (Atom(m.data.l[1]) == a.fullscreen || Atom(m.data.l[2]) == a.fullscreen) {
                    Client& c = clients[m.window];
                    const long action = m.data.l[0];  // 0 remove, 1 add, 2 toggle
                    SetFullscreen(m.window, c, action == 2 ? !c.fullscreen : action == 1, a);
                }
            } else if (m.message_type == a.active) {
                XRaiseWindow(dpy, m.window);
                XSetInputFocus(dpy, m.window, RevertToPointerRoot, CurrentTime);
            } else if (m.message_type == a.requestExtents) {
                XChangeProperty(dpy, m.window, a.extents, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(noExtents), 4);
            }
            break;
        }
        case DestroyNotify: clients.erase(ev.xdestroywindow.window); break;
        default: break;
        }
        XFlush(dpy);
    }
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

int Usage() {
    std::fprintf(stderr,
                 "usage: xprobe black | count RRGGBB | box RRGGBB | wait RRGGBB [ms] |\n"
                 "       wait-black [ms] | wait-nonblack [ms] [since] [poll_ms] |\n"
                 "       wait-drawn x0 y0 x1 y1 [ms] |\n"
                 "       window NAME [ms] | geometry NAME | close NAME | unfocus | names NAME |\n"
                 "       icon NAME FILE.png | wm\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xprobe: cannot open display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);  // windows may vanish while we look
    const auto arg = [&](int i, double dflt) { return argc > i ? std::atof(argv[i]) : dflt; };

    if (cmd == "black") {
        long other = 0;
        ForEachPixel([&](int, int, uint32_t rgb) {
            if (rgb != 0) ++other;
            return true;
        });
        if (other) std::printf("%ld pixels not black\n", other);
        return other ? 1 : 0;
    }
    if (cmd == "shot" && argc >= 3) {
        XWindowAttributes wa{};
        XGetWindowAttributes(dpy, DefaultRootWindow(dpy), &wa);
        std::vector<uint8_t> rgb(size_t(wa.width) * size_t(wa.height) * 3, 0);
        const bool read = ForEachPixel([&](int x, int y, uint32_t c) {
            uint8_t* p = &rgb[(size_t(y) * size_t(wa.width) + size_t(x)) * 3];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
            return true;
        });
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = png_uint_32(wa.width), png.height = png_uint_32(wa.height);
        png.format = PNG_FORMAT_RGB;
        return read && png_image_write_to_file(&png, argv[2], 0, rgb.data(), 0, nullptr) ? 0 : 1;
    }
    if (cmd == "count" && argc >= 3) {
        const uint32_t c = ParseColor(argv[2]);
        long n = 0;
        ForEachPixel([&](int, int, uint32_t rgb) {
            n += rgb == c;
            return true;
        });
        std::printf("%ld\n", n);
        return 0;
    }
    if (cmd == "box" && argc >= 3) {
        const uint32_t c = ParseColor(argv[2]);
        long n = 0;
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        ForEachPixel([&](int x, int y, uint32_t rgb) {
            if (rgb == c) {
                ++n;
                if (x < x0) x0 = x;
                if (y < y0) y0 = y;
                if (x > x1) x1 = x;
                if (y > y1) y1 = y;
            }
            return true;
        });
        if (!n) return 1;
        std::printf("%d %d %d %d %ld\n", x0, y0, x1, y1, n);
        return 0;
    }
    if (cmd == "wait" && argc >= 3) {
        const uint32_t c = ParseColor(argv[2]);
        const double ms = WaitFor([&] { return AnyPixel([&](uint32_t rgb) { return rgb == c; }); },
                                  arg(3, 10000), 5);
        if (ms < 0) return 1;
        std::printf("%.1f\n", ms);
        return 0;
    }
    if (cmd == "wait-black") {
        const double ms = WaitFor([&] { return !AnyPixel([](uint32_t rgb) { return rgb != 0; }); },
                                  arg(2, 10000), 5);
        if (ms < 0) return 1;
        std::printf("%.1f\n", ms);
        return 0;
    }
    if (cmd == "wait-nonblack") {
        const double since = argc > 3 ? std::atof(argv[3]) * 1000.0 : EpochMs();
        const double ms = WaitFor([&] { return AnyPixel([](uint32_t rgb) { return rgb != 0; }); },
                                  arg(2, 10000), arg(4, 1));
        if (ms < 0) return 1;
        std::printf("%.1f\n", EpochMs() - since);
        return 0;
    }
    if (cmd == "wait-drawn" && argc >= 6) {
        const Rect r{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
        const double ms = WaitFor(
            [&] {
                bool found = false;
                ForEachPixel(
                    [&](int, int, uint32_t rgb) {
                        found = rgb != 0;
                        return !found;
                    },
                    r);
                return found;
            },
            arg(6, 10000), 5);
        if (ms < 0) return 1;
        std::printf("%.1f\n", ms);
        return 0;
    }
    if (cmd == "cursor") {
        int event = 0, error = 0;
        if (!XFixesQueryExtension(dpy, &event, &error)) {
            std::fprintf(stderr, "xprobe: the X server has no XFIXES\n");
            return 2;
        }
        XFixesCursorImage* cursor = XFixesGetCursorImage(dpy);
        if (!cursor) return 2;
        bool visible = false;
        for (int i = 0; i < int(cursor->width) * int(cursor->height); ++i)
            visible = visible || (cursor->pixels[i] >> 24) != 0;  // ARGB, one unsigned long a pixel
        if (visible) {
            std::printf("shown %dx%d\n", int(cursor->width), int(cursor->height));
        } else {
            std::printf("hidden\n");
        }
        XFree(cursor);
        return visible ? 1 : 0;
    }
    if (cmd == "clusters" && argc >= 7) {
        const Rect r{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
        const int gap = std::atoi(argv[6]);
        std::vector<bool> drawn(size_t(r.x1 - r.x0 + 1 > 0 ? r.x1 - r.x0 + 1 : 0), false);
        ForEachPixel(
            [&](int x, int, uint32_t rgb) {
                if (rgb != 0 && x >= r.x0 && x <= r.x1) drawn[size_t(x - r.x0)] = true;
                return true;
            },
            r);
        int start = -1, last = -1;
        for (int i = 0; i < int(drawn.size()); ++i) {
            if (!drawn[size_t(i)]) continue;
            if (start >= 0 && i - last >= gap) {
                std::printf("%d %d\n", r.x0 + start, r.x0 + last);
                start = -1;
            }
            if (start < 0) start = i;
            last = i;
        }
        if (start >= 0) std::printf("%d %d\n", r.x0 + start, r.x0 + last);
        return 0;
    }
    if (cmd == "window" && argc >= 3) {
        Window w = 0;
        const double ms = WaitFor([&] { return (w = FindWindow(DefaultRootWindow(dpy), argv[2])) != 0; },
                                  arg(3, 10000), 10);
        if (ms < 0) return 1;
        std::printf("%lu\n", w);
        return 0;
    }
    if (cmd == "geometry" && argc >= 3) {
        const Window w = FindWindow(DefaultRootWindow(dpy), argv[2]);
        if (!w) return 1;
        XWindowAttributes wa;
        XGetWindowAttributes(dpy, w, &wa);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
        std::printf("%d %d %d %d\n", x, y, wa.width, wa.height);
        return 0;
    }
    if (cmd == "unfocus") {
        XSetInputFocus(dpy, None, RevertToNone, CurrentTime);
        XSync(dpy, False);
        return 0;
    }
    if (cmd == "close" && argc >= 3) {
        const Window w = FindWindow(DefaultRootWindow(dpy), argv[2]);
        if (!w) return 1;
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, w, False, NoEventMask, &ev);
        XSync(dpy, False);
        return 0;
    }
    if ((cmd == "names" && argc >= 3) || (cmd == "icon" && argc >= 4)) {
        const Window w = FindWindow(DefaultRootWindow(dpy), argv[2]);
        if (!w) {
            std::fprintf(stderr, "xprobe: no window \"%s\"\n", argv[2]);
            return 1;
        }
        return cmd == "names" ? PrintNames(w) : CompareIcon(w, argv[3]);
    }
    if (cmd == "wm") return RunWm();
    return Usage();
}
