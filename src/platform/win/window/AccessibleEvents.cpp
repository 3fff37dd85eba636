#include "platform/win/window/AccessibleEvents.h"

#include "platform/win/window/WindowRecord.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {

namespace {

display::AccessibleTree* TreeOf(HWND hwnd) {
    WindowRecord* root = Find(RootOf(hwnd));
    return root && root->frame && root->frame->surface ? root->frame->surface->Accessibility() : nullptr;
}

}  // namespace

void TellAccessible(HWND hwnd, display::AccessibleChange change) {
    if (display::AccessibleTree* tree = TreeOf(hwnd))
        tree->Changed(reinterpret_cast<display::AccessibleId>(hwnd), change);
}

void TellAccessibleSubtree(HWND hwnd, display::AccessibleChange change) {
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    for (HWND child : std::vector<HWND>(w->children)) TellAccessibleSubtree(child, change);
    TellAccessible(hwnd, change);
}

}  // namespace win::core
