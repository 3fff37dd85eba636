// A person's mouse and keyboard, synthesised through the X server's XTest
// extension. Kept apart because Xlib's macros (None, Bool...) clash with
// GoogleTest's names. Coordinates are the screen's.
#pragma once

#include <gdk/gdk.h>

namespace xtest {

void Click(int rootX, int rootY);
void MovePointer(int rootX, int rootY);
// Presses (down) or releases a mouse button where the pointer is: a drag is
// a press, moves and a release.
void SetButton(int button, bool down);
// Whether the X server's keyboard focus is on this window.
bool HasInputFocus(GdkWindow* window);
// Whether a window manager runs on the display (./test.sh starts openbox):
// it gives a new window the keyboard once it has framed and placed it, and
// input sent before then may go to the window manager instead.
bool WindowManagerRuns();
// Presses and releases the key of an X key symbol ("a", "Return", "F5"...),
// with Shift held around it when asked. A symbol the keyboard map lacks
// ("dead_acute") is given a spare key first.
void TypeKey(const char* keysymName, bool withShift);

}  // namespace xtest
