// Update regions and visible areas: what must be painted, and where a
// window's pixels lie in its top-level's framebuffer.
#pragma once

#include "platform/win/Window.h"
#include "platform/win/gdi/Region.h"
#include "platform/win/window/WindowRecord.h"

namespace win::core {

// The first window (a parent before its children, top-levels in creation
// order) that is visible and has something to paint; null when none.
HWND FirstWindowNeedingPaint(HWND filter);
bool NeedsPaint(const WindowRecord& w);

// Where the window's client (0,0) lies in its top-level's framebuffer.
POINT OriginInTopLevel(HWND hwnd);
// The window's visible pixels in its top-level's framebuffer.
Region VisibleArea(HWND hwnd);

// Adds `area` (client coordinates) to the update region; children under it
// follow unless the window clips them, or always with `allChildren`.
void InvalidateArea(HWND hwnd, const Region& area, bool erase, bool allChildren, bool noChildren = false);
// Invalidates a child's rectangle in its parent, as when it is hidden or moved.
void InvalidateUnderChild(WindowRecord& child);

// Shows the changed part of a top-level's framebuffer on its surface.
void Present(HWND top, const RECT& dirty);
void PresentAll(HWND top);

// Builds the framebuffer of a top-level at its current size.
void ResizeFramebuffer(WindowRecord& top);

}  // namespace win::core
