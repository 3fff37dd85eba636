/*
 * Works out tooltip sizes and positions from plain numbers; TextRect takes off the same border
 * that WindowSizeFor adds, so both must change together.
 */
#include "platform/win/controls/ToolTipGeometry.h"

#include <algorithm>

namespace win::controls {

SIZE ToolTipGeometry::WindowSizeFor(SIZE text) {
    return SIZE{text.cx + 2 * (kFrame + kPaddingX), text.cy + 2 * (kFrame + kPaddingY)};
}

RECT ToolTipGeometry::TextRect(const RECT& client) {
    return RECT{client.left + kFrame + kPaddingX, client.top + kFrame + kPaddingY, client.right - kFrame - kPaddingX,
                client.bottom - kFrame - kPaddingY};
}

POINT ToolTipGeometry::Placement(POINT pointer, SIZE window, SIZE screen) {
    POINT at{pointer.x, pointer.y + kBelowPointer};
    if (at.y + window.cy > screen.cy) at.y = pointer.y - window.cy;
    // The max with 0 is applied last, so a window wider than the screen keeps its left edge
    // visible.
    at.x = std::max(0, std::min(static_cast<int>(at.x), static_cast<int>(screen.cx - window.cx)));
    at.y = std::max(0, std::min(static_cast<int>(at.y), static_cast<int>(screen.cy - window.cy)));
    return at;
}

}  // namespace win::controls
