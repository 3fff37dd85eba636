// How the window system hands a piece of a framebuffer to the GDI: a device
// context over a pixel buffer, with an origin (where logical 0,0 falls) and
// the visible area in device pixels beyond which nothing is ever drawn.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win/gdi/Region.h"

namespace win::gdi {

struct PixelTarget {
    DWORD* pixels = nullptr;  // 0x00RRGGBB, top row first
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

// A DC for a window: drawing goes to `target`, logical (0,0) is at `origin`
// in device pixels, and no pixel outside `visible` (device pixels) changes.
// The window system releases it with DeleteDC (through ReleaseDC/EndPaint).
HDC CreateWindowDC(const PixelTarget& target, POINT origin, const Region& visible, HWND owner);
// The window a DC was made for, or null for a memory DC.
HWND OwnerOfDC(HDC dc);
// The union of device pixels changed through this DC since it was made.
RECT DirtyBounds(HDC dc);

// A new region handle holding `value`; the caller frees it with DeleteObject.
HRGN CreateRegionHandle(const Region& value);

}  // namespace win::gdi
