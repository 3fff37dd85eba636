// Tells the desktop's screen readers what changed in a window: the display
// of its top-level passes it on to whoever has looked at that window.
#pragma once

#include "platform/display/Accessibility.h"
#include "platform/win/Window.h"

namespace win::core {

void TellAccessible(HWND hwnd, display::AccessibleChange change);
// For every window of the subtree, the deepest first.
void TellAccessibleSubtree(HWND hwnd, display::AccessibleChange change);

}  // namespace win::core
