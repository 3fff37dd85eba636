#include "platform/display/gtk/FrameExtentsRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>

#include "platform/system/DebugLog.h"

namespace display::gtk {

namespace {

// The window manager answers within one of its event rounds; the bound only
// keeps a hung one from freezing the program.
constexpr gint64 kAnswerWait = 2 * G_USEC_PER_SEC;

bool ReadExtents(Display* x, Window window, Atom property, FrameExtents* extents) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    const bool found = type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr;
    if (found) {
        // Format 32 comes as longs: left, right, top, bottom.
        const auto* values = reinterpret_cast<const long*>(data);
        extents->left = static_cast<int>(values[0]);
        extents->right = static_cast<int>(values[1]);
        extents->top = static_cast<int>(values[2]);
        extents->bottom = static_cast<int>(values[3]);
    }
    if (data != nullptr) XFree(data);
    return found;
}

// Looks for a change of the property among the queued events without taking
// any: GDK dispatches them later as usual.
struct PropertyWatch {
    Window window;
    Atom property;
    unsigned long afterSerial;
    bool changed = false;
};

Bool NoteChange(Display*, XEvent* event, XPointer data) {
    auto* watch = reinterpret_cast<PropertyWatch*>(data);
    if (event->type == PropertyNotify && event->xproperty.window == watch->window &&
        event->xproperty.atom == watch->property && event->xproperty.serial > watch->afterSerial) {
        watch->changed = true;
        watch->afterSerial = event->xproperty.serial;
    }
    return False;
}

// Waits for the property to change (or to have changed meanwhile); false
// when the time is up.
bool AwaitChange(Display* x, PropertyWatch& watch, gint64 deadline) {
    watch.changed = false;
    for (;;) {
        XEvent unused;
        // Reads what the server sent into the queue and scans it.
        XCheckIfEvent(x, &unused, NoteChange, reinterpret_cast<XPointer>(&watch));
        if (watch.changed) return true;
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) return false;
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(std::max<gint64>(1, left / 1000)));
    }
}

}  // namespace

bool RequestFrameExtents(GtkWidget* window, FrameExtents* extents) {
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    if (!gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(window),
                                             gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
        return false;
    gtk_widget_realize(window);
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    if (gdkWindow == nullptr) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    const Atom property = gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS");
    PropertyWatch watch{xid, property, NextRequest(x)};
    if (ReadExtents(x, xid, property, extents)) return true;

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(x, GDK_WINDOW_XID(gdk_screen_get_root_window(gtk_widget_get_screen(window))), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x);
    const gint64 deadline = g_get_monotonic_time() + kAnswerWait;
    while (AwaitChange(x, watch, deadline))
        if (ReadExtents(x, xid, property, extents)) return true;
    sys::DebugLog("display", "the window manager did not tell the frame of a window in time");
    return false;
}

}  // namespace display::gtk
