/*
 * Looks up a window's root record and returns its frame's surface, which the frame continues to
 * own.
 */
#include "platform/win/dialog/filedialog/OwnerSurface.h"

#include "platform/win/window/WindowTable.h"

namespace win::filedialog {

display::Surface* TopLevelSurfaceOf(HWND hwnd) {
    core::WindowRecord* root = core::RootRecordOf(hwnd);
    if (!root || !root->frame) return nullptr;
    return root->frame->surface.get();
}

}  // namespace win::filedialog
