// The frame a window manager puts around a window, asked of it before the
// window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the window can be
// placed by its outer edges from the start.
#pragma once

#include <gtk/gtk.h>

#include "platform/display/Display.h"

namespace display::gtk {

// Realizes `window` (it stays unmapped) and waits, a bounded time, for the
// window manager's answer. False when there is nobody to ask: no window
// manager runs, it does not offer the request, or the display is not X11.
bool RequestFrameExtents(GtkWidget* window, FrameExtents* extents);

}  // namespace display::gtk
