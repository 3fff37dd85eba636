// The display's file drops turned into WM_DROPFILES for the window that
// accepts them.
#pragma once

#include <deque>

#include "platform/display/Display.h"
#include "platform/win/Window.h"

namespace win::core {

// `event` is a DropFiles event of the top-level window `top`.
void CookDrop(HWND top, const display::InputEvent& event, std::deque<MSG>& out);

// Whether a drop at `point` (in `top`'s client coordinates) would reach a
// window now. Asked by the display while a drag moves, so it runs no window
// procedure: the windows under the point are found by their rectangles.
bool WouldTakeDrop(HWND top, POINT point);

}  // namespace win::core
