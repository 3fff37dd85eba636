/*
 * Reads window manager state from the X server over a second connection and relates it to the
 * windows GTK and GDK list in this process, which works because window ids are valid on every
 * connection. Cardinals fetches the properties that the other queries interpret. Running and
 * Settle report false when the connection could not be opened; the other queries made through it
 * need it open, so Running comes first. Settle belongs before reads that depend on the window
 * manager having caught up.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "WindowManagerProbe.h"
#include <poll.h>

#include <cstring>
#include <string>

WindowManagerProbe::WindowManagerProbe() { m_x = XOpenDisplay(nullptr); }

WindowManagerProbe::~WindowManagerProbe() {
    if (m_x != nullptr) XCloseDisplay(m_x);
}

bool WindowManagerProbe::Cardinals(Window window, const char* property, std::vector<long>& values) const {
    values.clear();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(m_x, property, False);
    // The length counts 32-bit units, so up to 4 MiB is read. A missing property still returns
    // Success, with format 0 and no data, and ends as false below.
    if (XGetWindowProperty(m_x, window, atom, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    if (format == 32 && data != nullptr) {
        // Xlib delivers format 32 items as C longs, even where a long has 64 bits, so a cast to a
        // 32-bit type would misread them.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return !values.empty();
}

bool WindowManagerProbe::Running() const {
    std::vector<long> check;
    return m_x != nullptr && Cardinals(DefaultRootWindow(m_x), "_NET_SUPPORTING_WM_CHECK", check);
}

bool WindowManagerProbe::Settle() {
    if (m_x == nullptr) return false;
    // What GDK asked of the server goes out first.
    gdk_display_sync(gdk_display_get_default());
    // Never mapped; it only gives the window manager a window to write the answer on.
    const Window probe = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 10, 10, 0, 0, 0);
    // Selected before the request goes out, or the answer could pass unnoticed.
    XSelectInput(m_x, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(m_x, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(m_x, DefaultRootWindow(m_x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(m_x);
    const Atom extents = XInternAtom(m_x, "_NET_FRAME_EXTENTS", False);
    bool answered = false;
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (!answered && g_get_monotonic_time() < deadline) {
        // Events already in Xlib's queue do not make the socket readable, so the queue is emptied
        // before poll waits.
        while (!answered && XPending(m_x) > 0) {
            XEvent event;
            XNextEvent(m_x, &event);
            answered = event.type == PropertyNotify && event.xproperty.atom == extents;
        }
        if (answered) break;
        pollfd connection{ConnectionNumber(m_x), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    XDestroyWindow(m_x, probe);
    XSync(m_x, False);
    return answered;
}

std::vector<Window> WindowManagerProbe::OurToplevels() {
    std::vector<Window> windows;
    GList* all = gdk_screen_get_toplevel_windows(gdk_screen_get_default());
    for (GList* l = all; l != nullptr; l = l->next) windows.push_back(GDK_WINDOW_XID(GDK_WINDOW(l->data)));
    g_list_free(all);
    return windows;
}

std::vector<Window> WindowManagerProbe::Viewable(const std::vector<Window>& windows) const {
    std::vector<Window> shown;
    for (Window w : windows) {
        XWindowAttributes attributes{};
        // GTK's own input-only helpers (drag and drop, the clipboard) show nothing.
        if (XGetWindowAttributes(m_x, w, &attributes) && attributes.map_state == IsViewable &&
            attributes.c_class == InputOutput)
            shown.push_back(w);
    }
    return shown;
}

bool WindowManagerProbe::OuterRect(Window window, RECT* outer) const {
    std::vector<long> frame;
    if (!Cardinals(window, "_NET_FRAME_EXTENTS", frame) || frame.size() != 4) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_x, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = None;
    // Inside a frame, attributes.x and y are relative to that frame, so the root position is asked
    // for. The extents come as left, right, top, bottom: a 200x50 window at 100,100 with 1,1,20,4
    // gives 99,80 to 301,154.
    XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    *outer =
        RECT{x - static_cast<int>(frame[0]), y - static_cast<int>(frame[2]),
             x + attributes.width + static_cast<int>(frame[1]), y + attributes.height + static_cast<int>(frame[3])};
    return true;
}

RECT WindowManagerProbe::WorkArea() const {
    std::vector<long> area;
    // The property holds x, y, width and height for each desktop; the first four are used.
    // 0,30,1280,994 becomes the rectangle 0,30 to 1280,1024.
    if (!Cardinals(DefaultRootWindow(m_x), "_NET_WORKAREA", area) || area.size() < 4)
        return RECT{0, 0, DisplayWidth(m_x, 0), DisplayHeight(m_x, 0)};
    return RECT{static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[0] + area[2]),
                static_cast<int>(area[1] + area[3])};
}

std::vector<long> WindowManagerProbe::IconProperty(Window window) const {
    std::vector<long> icon;
    Cardinals(window, "_NET_WM_ICON", icon);
    return icon;
}

Window WindowManagerProbe::ActiveWindow() const {
    std::vector<long> active;
    return Cardinals(DefaultRootWindow(m_x), "_NET_ACTIVE_WINDOW", active) ? static_cast<Window>(active[0]) : None;
}

Window XidOfTitle(const char* title) {
    Window found = None;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(l->data));
        // A GTK window has no GdkWindow until it is realized, hence the null check before its id
        // is taken.
        if (t != nullptr && std::strcmp(t, title) == 0 && window != nullptr &&
            gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            found = GDK_WINDOW_XID(window);
    }
    g_list_free(all);
    return found;
}
