// x11_sym.h - the libX11 and libxcb functions the desktop backend calls, in
// one table.
//
// SDL's X11 driver loads both libraries itself; the backend looks its few
// functions up rather than linking them, so the program carries no X11
// dependency of its own and runs where SDL has no X11 at all. Each line
// names a function with its return type and parameters; x11_sym.cpp loads
// them all at first use. A function the library lacks stays null.
#pragma once

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <SDL_syswm.h>  // Xlib's types, as SDL's X11 driver uses them

#include <xcb/xcb.h>

// LESSONKIT_X11_FUNCTIONS(FN) calls FN(return type, name, (parameters)) for
// each function of libX11, LESSONKIT_XCB_FUNCTIONS likewise for libxcb.
#define LESSONKIT_X11_FUNCTIONS(FN)                                                                   \
    FN(XErrorHandler, XSetErrorHandler, (XErrorHandler))                                              \
    FN(XIOErrorHandler, XSetIOErrorHandler, (XIOErrorHandler))                                        \
    FN(Atom, XInternAtom, (::Display*, const char*, Bool))                                            \
    FN(int, XChangeProperty, (::Display*, ::Window, Atom, Atom, int, int, const unsigned char*, int)) \
    FN(int, XDeleteProperty, (::Display*, ::Window, Atom))                                            \
    FN(::Window, XDefaultRootWindow, (::Display*))                                                    \
    FN(Status, XSendEvent, (::Display*, ::Window, Bool, long, XEvent*))                               \
    FN(int, XFlush, (::Display*))

#define LESSONKIT_XCB_FUNCTIONS(FN)                                                                      \
    FN(xcb_connection_t*, xcb_connect, (const char*, int*))                                              \
    FN(int, xcb_connection_has_error, (xcb_connection_t*))                                               \
    FN(void, xcb_disconnect, (xcb_connection_t*))                                                        \
    FN(const xcb_setup_t*, xcb_get_setup, (xcb_connection_t*))                                           \
    FN(xcb_screen_iterator_t, xcb_setup_roots_iterator, (const xcb_setup_t*))                            \
    FN(void, xcb_screen_next, (xcb_screen_iterator_t*))                                                  \
    FN(xcb_intern_atom_cookie_t, xcb_intern_atom, (xcb_connection_t*, uint8_t, uint16_t, const char*))   \
    FN(xcb_intern_atom_reply_t*, xcb_intern_atom_reply,                                                  \
       (xcb_connection_t*, xcb_intern_atom_cookie_t, xcb_generic_error_t**))                             \
    FN(xcb_get_property_cookie_t, xcb_get_property,                                                      \
       (xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t, xcb_atom_t, uint32_t, uint32_t))           \
    FN(xcb_get_property_reply_t*, xcb_get_property_reply,                                                \
       (xcb_connection_t*, xcb_get_property_cookie_t, xcb_generic_error_t**))                            \
    FN(void*, xcb_get_property_value, (const xcb_get_property_reply_t*))                                 \
    FN(int, xcb_get_property_value_length, (const xcb_get_property_reply_t*))

namespace device::sdl::x11 {

struct Functions {
// A type and a parameter list cannot stand in parentheses.
#define LESSONKIT_X11_FIELD(ret, name, params) ret(*name) params = nullptr;  // NOLINT(bugprone-macro-parentheses)
    LESSONKIT_X11_FUNCTIONS(LESSONKIT_X11_FIELD)
    LESSONKIT_XCB_FUNCTIONS(LESSONKIT_X11_FIELD)
#undef LESSONKIT_X11_FIELD

    // True when every xcb function was found.
    bool HasXcb() const;
};

// The functions, loaded at the first call (main thread).
const Functions& Fn();

}  // namespace device::sdl::x11

#endif  // SDL_VIDEO_DRIVER_X11
