// Where a tooltip's parts lie: the window around its text, the text inside
// the frame, and where the window goes for a pointer position. Measuring,
// painting and placing all use it.
#pragma once

#include "platform/base/WinTypes.h"

namespace win::controls {

struct ToolTipGeometry {
    static constexpr int kFrame = 1;
    static constexpr int kPaddingX = 3;  // between the frame and the text
    static constexpr int kPaddingY = 1;
    // Below the pointer's hot spot, clear of the arrow and the hand.
    static constexpr int kBelowPointer = 16;

    // The window's size for a text block of `text`.
    static SIZE WindowSizeFor(SIZE text);
    // The text block inside a client rectangle of that size.
    static RECT TextRect(const RECT& client);
    // The top-left of a window of `window` size for a pointer at `pointer`:
    // below and to the right of it, moved left and, when there is no room
    // below, above the pointer so that it stays on a screen of `screen`.
    static POINT Placement(POINT pointer, SIZE window, SIZE screen);
};

}  // namespace win::controls
