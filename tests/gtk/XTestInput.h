// A person's mouse and keyboard, synthesised through the X server's XTest
// extension. Kept apart because Xlib's macros (None, Bool...) clash with
// GoogleTest's names. Coordinates are the screen's.
#pragma once

namespace xtest {

void Click(int rootX, int rootY);
// Presses and releases the key of an X key symbol ("a", "Return", "F5"...),
// with Shift held around it when asked.
void TypeKey(const char* keysymName, bool withShift);

}  // namespace xtest
