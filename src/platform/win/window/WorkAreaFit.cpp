/*
 * Works out where a top-level window's client rectangle must go for its desktop frame to fit the
 * work area, then moves it there. PlaceInsideWorkArea passes the current rectangle through
 * FitToWorkArea and calls SetWindowPos only if the answer differs. The fit scales first and moves
 * second, because the allowed positions depend on the final size.
 */
#include "platform/win/window/WorkAreaFit.h"

#include <algorithm>
#include <cmath>

#include "platform/win/window/WindowTable.h"

namespace win::core {

namespace {

// Multiplies in double, so that the product cannot overflow int, and never gives less than 1.
int Scaled(int length, int by, int of) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(length) * by / of)));
}

}  // namespace

RECT FitToWorkArea(WindowRecord& w, const RECT& client) {
    if (w.IsChild() || !w.frame || !w.frame->surface) return client;
    display::FrameExtents frame;
    if (!w.frame->surface->GetFrameExtents(&frame)) return client;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    display::CurrentBackend().WorkArea(&areaX, &areaY, &areaWidth, &areaHeight);
    const int roomWidth = areaWidth - frame.left - frame.right;
    const int roomHeight = areaHeight - frame.top - frame.bottom;
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (roomWidth <= 0 || roomHeight <= 0) return client;
    if (width > roomWidth || height > roomHeight) {
        // The side that overshoots more sets the scale for both.
        if (static_cast<long long>(width) * roomHeight > static_cast<long long>(height) * roomWidth) {
            // With room for 1000 by 700, a 2000 by 1000 client compares 1400000 with 1000000, so
            // the width rules: the height becomes 1000 * 1000 / 2000 = 500.
            height = std::min(roomHeight, Scaled(height, roomWidth, width));
            width = roomWidth;
        } else {
            width = std::min(roomWidth, Scaled(width, roomHeight, height));
            height = roomHeight;
        }
    }
    // The size now fits the room, so the lower bound cannot pass the upper one, which std::clamp
    // requires.
    const int left =
        std::clamp(static_cast<int>(client.left), areaX + frame.left, areaX + areaWidth - frame.right - width);
    const int top =
        std::clamp(static_cast<int>(client.top), areaY + frame.top, areaY + areaHeight - frame.bottom - height);
    return RECT{left, top, left + width, top + height};
}

void PlaceInsideWorkArea(HWND top) {
    WindowRecord* w = Find(top);
    if (!w || w->IsChild()) return;
    const RECT fitted = FitToWorkArea(*w, w->rect);
    if (fitted.left == w->rect.left && fitted.top == w->rect.top && fitted.right == w->rect.right &&
        fitted.bottom == w->rect.bottom)
        return;
    SetWindowPos(top, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win::core
