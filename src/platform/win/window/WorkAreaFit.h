// Top-level windows are placed by their client rectangles; the desktop's
// frame (title bar and borders) lies around that. These keep the whole frame
// inside the work area, so that no title bar ends up above the screen or past
// its edge, where nobody could reach it.
#pragma once

#include "platform/win/window/WindowRecord.h"

namespace win::core {

// Where the client rectangle `client` of the top-level `w` goes so that its
// frame lies inside the work area: moved in, and scaled down, keeping its
// proportions, when it is larger than the work area less the frame (a video
// larger than the screen shows whole and undistorted). `client` as it is when
// nothing frames the window (no window manager, a popup, a child).
RECT FitToWorkArea(WindowRecord& w, const RECT& client);

// Moves and sizes a top-level that is about to be shown to its fitted place,
// as SetWindowPos would (WM_SIZE and WM_MOVE when it changed).
void PlaceInsideWorkArea(HWND top);

}  // namespace win::core
