// Focus, activation and capture: the window-system state that points at
// windows and must let go of them when they are hidden, disabled or destroyed.
#pragma once

#include <vector>

#include "platform/win/Window.h"

namespace win::core {

// Before a window and its subtree are destroyed: activation moves to another
// top-level, focus and capture are dropped.
void HandOffStateBeforeDestroy(HWND hwnd, const std::vector<HWND>& subtree);
// The window is gone: nothing may name it any more.
void ForgetWindowInState(HWND hwnd);
// A window was hidden or disabled: focus inside it goes elsewhere (to
// `fallback`, which may be null) and capture is released.
void LetGoOf(HWND hwnd, HWND fallback);
// The top-level that should become active when `leaving` stops being so.
HWND NextActiveCandidate(HWND leaving, const std::vector<HWND>& excluded);
// The desktop minimised or restored a top-level (its own buttons, a taskbar
// click, or the answer to ShowWindow): the window hears WM_SIZE once per
// change, whoever asked.
void NoteMinimized(HWND top, bool minimized);

}  // namespace win::core
