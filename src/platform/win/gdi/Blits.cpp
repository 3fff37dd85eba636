// Block transfers between DCs, clipped to the destination's clip; source
// pixels outside the source's pixels are never read.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"

using namespace win;
using namespace win::gdi;

namespace {

bool NeedsSource(DWORD rop) { return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT; }

bool KnownRop(DWORD rop) {
    return NeedsSource(rop) || rop == PATCOPY || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

DWORD Combine(DWORD rop, DWORD dst, DWORD src) {
    switch (rop) {
    case SRCCOPY:
        return src;
    case SRCPAINT:
        return dst | src;
    case SRCAND:
        return dst & src;
    case SRCINVERT:
        return (dst ^ src) & 0xFFFFFF;
    default:
        return dst;
    }
}

// Destination-only operations, shared by PatBlt and BitBlt.
BOOL PatternOp(DeviceContext& dc, const RECT& device, DWORD rop) {
    switch (rop) {
    case PATCOPY:
        FillDeviceWithBrush(dc, device, dc.Brush());
        return TRUE;
    case DSTINVERT:
        XorDevice(dc, device, 0xFFFFFF);
        return TRUE;
    case BLACKNESS:
        FillDevice(dc, device, 0);
        return TRUE;
    case WHITENESS:
        FillDevice(dc, device, 0xFFFFFF);
        return TRUE;
    default:
        return FALSE;
    }
}

// Normalizes a signed extent into a start and a positive size.
void Span(int origin, int extent, int& start, int& size) {
    start = extent < 0 ? origin + extent : origin;
    size = std::abs(extent);
}

BOOL Transfer(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY, int srcWidth,
              int srcHeight, DWORD rop) {
    DeviceContext* dest = FindDC(destHandle);
    if (!dest || !KnownRop(rop)) return FALSE;
    int dx, dy, dw, dh;
    Span(x, width, dx, dw);
    Span(y, height, dy, dh);
    POINT d0 = dest->ToDevice(dx, dy);
    RECT device{d0.x, d0.y, d0.x + dw, d0.y + dh};
    if (!NeedsSource(rop)) return PatternOp(*dest, device, rop);

    DeviceContext* src = FindDC(srcHandle);
    if (!src) return FALSE;
    if (dw == 0 || dh == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    int sx, sy, sw, sh;
    Span(srcX, srcWidth, sx, sw);
    Span(srcY, srcHeight, sy, sh);
    POINT s0 = src->ToDevice(sx, sy);
    bool flipX = (width < 0) != (srcWidth < 0);
    bool flipY = (height < 0) != (srcHeight < 0);

    // Read the source first: it may be the destination itself.
    PixelTarget st = src->Target();
    std::vector<DWORD> copy(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    std::vector<bool> present(copy.size(), false);
    for (int j = 0; j < sh; ++j) {
        int py = s0.y + j;
        for (int i = 0; i < sw; ++i) {
            int px = s0.x + i;
            if (st.pixels && px >= 0 && py >= 0 && px < st.width && py < st.height) {
                std::size_t at =
                    static_cast<std::size_t>(j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(i);
                copy[at] = st.pixels[static_cast<std::ptrdiff_t>(py) * st.stride + px];
                present[at] = true;
            }
        }
    }

    PixelTarget dt = dest->Target();
    if (!dt.pixels) return FALSE;
    for (const RECT& c : dest->Clip().Rects()) {
        RECT r = IntersectRects(c, device);
        if (IsEmptyRect(r)) continue;
        RECT changed{};
        for (int py = r.top; py < r.bottom; ++py) {
            int j = static_cast<int>(static_cast<long long>(py - device.top) * sh / dh);
            if (flipY) j = sh - 1 - j;
            DWORD* row = dt.pixels + static_cast<std::ptrdiff_t>(py) * dt.stride;
            for (int px = r.left; px < r.right; ++px) {
                int i = static_cast<int>(static_cast<long long>(px - device.left) * sw / dw);
                if (flipX) i = sw - 1 - i;
                std::size_t at =
                    static_cast<std::size_t>(j) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(i);
                if (!present[at]) continue;
                row[px] = Combine(rop, row[px], copy[at]);
                RECT one{px, py, px + 1, py + 1};
                if (IsEmptyRect(changed))
                    changed = one;
                else
                    changed = RECT{std::min(changed.left, one.left), std::min(changed.top, one.top),
                                   std::max(changed.right, one.right), std::max(changed.bottom, one.bottom)};
            }
        }
        dest->MarkDirty(changed);
    }
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    return Transfer(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (NeedsSource(rop)) return FALSE;
    return Transfer(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop) {
    return Transfer(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
