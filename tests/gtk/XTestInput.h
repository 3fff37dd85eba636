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
// Presses and releases the key of an X key symbol ("a", "Return", "F5"...),
// with Shift held around it when asked.
void TypeKey(const char* keysymName, bool withShift);

}  // namespace xtest
