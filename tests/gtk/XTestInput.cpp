/*
 * Turns screen positions and key symbol names into XTest events, which the X server passes on like
 * those of real devices. Everything goes through GDK's default display, so GTK must have opened it
 * first. The senders flush their requests but do not wait for the effect; callers see it by
 * running the main loop.
 */
#include "XTestInput.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace xtest {

namespace {
Display* TheDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// The key of a key symbol; one the keyboard map lacks (a dead key on Xvfb's
// plain US map) is given a key that has no symbol, and keeps it.
KeyCode KeyFor(Display* display, KeySym sym) {
    if (KeyCode code = XKeysymToKeycode(display, sym)) return code;
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
    KeyCode spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        // The map holds perKey symbols for each key code, starting at `low`. With low 8 and perKey
        // 7, code 10 begins at index 14.
        for (int i = 0; i < perKey; ++i) empty = empty && map[(code - low) * perKey + i] == NoSymbol;
        if (empty) spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (!spare) return 0;
    XChangeKeyboardMapping(display, spare, 1, &sym, 1);
    // Waits until the server has processed the new mapping, before the key is pressed.
    XSync(display, False);
    return spare;
}
}  // namespace

void Click(int rootX, int rootY) {
    Display* display = TheDisplay();
    // Screen -1 means the one the pointer is on, and the final 0 asks for no delay.
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

void MovePointer(int rootX, int rootY) {
    Display* display = TheDisplay();
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XFlush(display);
}

void SetButton(int button, bool down) {
    Display* display = TheDisplay();
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, 0);
    XFlush(display);
}

bool HasInputFocus(GdkWindow* window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(TheDisplay(), &focus, &revert);
    return window && focus == gdk_x11_window_get_xid(window);
}

void TypeKey(const char* keysymName, bool withShift) {
    Display* display = TheDisplay();
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = KeyFor(display, XStringToKeysym(keysymName));
    // Shift goes down before the key and up after it, so both of the key's events carry the
    // modifier.
    if (withShift) XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (withShift) XTestFakeKeyEvent(display, shift, False, 0);
    XFlush(display);
}

bool WindowManagerRuns() {
    return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                               gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

}  // namespace xtest
