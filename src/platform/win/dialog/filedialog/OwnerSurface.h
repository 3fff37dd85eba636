// The desktop surface of a window's top-level, for choosers that stay above it.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/display/Display.h"

namespace win::filedialog {

// Null for a null or stale handle, or a top-level that has no surface.
display::Surface* TopLevelSurfaceOf(HWND hwnd);

}  // namespace win::filedialog
