// Block transfers between DCs, clipped to the destination's clip; source
// pixels outside the source's pixels are never read.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win/gdi/DeviceContext.h"

using namespace win;
using namespace win::gdi;

namespace {

// The operations that read a source DC. The others in KnownRop work on the destination alone and
// never look the source handle up.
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
    // The mask keeps the unused top byte of a 0x00RRGGBB pixel at zero.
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
    // An origin of 10 with an extent of -4 becomes start 6 and size 4. The direction is lost here,
    // so Transfer works out mirroring from the signs of the original extents.
    start = extent < 0 ? origin + extent : origin;
    size = std::abs(extent);
}

// Shared by BitBlt and StretchBlt. It copies the source rectangle into a buffer, then walks the
// destination's clip and picks a source pixel for each destination pixel by nearest-lower scaling.
// Only the start points go through the DC origins; sizes are taken as device pixels.
BOOL Transfer(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY, int srcWidth,
              int srcHeight, DWORD rop) {
    DeviceContext* dest = FindDC(destHandle);
    if (!dest || !KnownRop(rop)) return FALSE;
    int dx, dy, dw, dh;
    Span(x, width, dx, dw);
    Span(y, height, dy, dh);
    POINT d0 = dest->ToDevice(dx, dy);
    RECT device{d0.x, d0.y, d0.x + dw, d0.y + dh};
    // Handled before the source DC is looked up, so these operations succeed with a null source
    // handle.
    if (!NeedsSource(rop)) return PatternOp(*dest, device, rop);

    DeviceContext* src = FindDC(srcHandle);
    if (!src) return FALSE;
    // An empty rectangle counts as success with nothing drawn. Leaving here also keeps dw and dh
    // from being zero when they divide below.
    if (dw == 0 || dh == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    int sx, sy, sw, sh;
    Span(srcX, srcWidth, sx, sw);
    Span(srcY, srcHeight, sy, sh);
    POINT s0 = src->ToDevice(sx, sy);
    // Mirrored only when exactly one of the two extents is negative; two negative ones cancel out.
    // BitBlt passes the same extents twice and so never mirrors.
    bool flipX = (width < 0) != (srcWidth < 0);
    bool flipY = (height < 0) != (srcHeight < 0);

    // Read the source first: it may be the destination itself.
    PixelTarget st = src->Target();
    std::vector<DWORD> copy(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    // Marks which buffer entries were really read. Black is a valid pixel value, so a zero in the
    // copy can't tell.
    std::vector<unsigned char> present(copy.size(), 0);
    for (int j = 0; j < sh; ++j) {
        int py = s0.y + j;
        if (!st.pixels || py < 0 || py >= st.height) continue;
        const DWORD* srcRow = st.pixels + static_cast<std::ptrdiff_t>(py) * st.stride;
        // Limits the columns to those inside the source: with s0.x at -3 the first three are
        // skipped, and with a width of 10 and s0.x at 6 the loop stops at column 4.
        const int first = std::max(0, -s0.x);
        const int last = std::min(sw, st.width - s0.x);
        const std::size_t rowAt = static_cast<std::size_t>(j) * static_cast<std::size_t>(sw);
        for (int i = first; i < last; ++i) {
            copy[rowAt + static_cast<std::size_t>(i)] = srcRow[s0.x + i];
            present[rowAt + static_cast<std::size_t>(i)] = 1;
        }
    }

    PixelTarget dt = dest->Target();
    // Checked after the source was read but before anything is written.
    if (!dt.pixels) return FALSE;
    std::vector<int> columns;
    for (const RECT& c : dest->Clip().Rects()) {
        RECT r = IntersectRects(c, device);
        if (IsEmptyRect(r)) continue;
        // The source column of every destination column, worked out once.
        columns.resize(static_cast<std::size_t>(r.right - r.left));
        for (int px = r.left; px < r.right; ++px) {
            // Stretching 2 source columns over 4 gives 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored.
            // The offset counts from the whole destination rectangle, not the clipped piece, so
            // clipping doesn't shift the picture. The product is formed in 64 bits so that large
            // extents don't overflow.
            int i = static_cast<int>(static_cast<long long>(px - device.left) * sw / dw);
            columns[static_cast<std::size_t>(px - r.left)] = flipX ? sw - 1 - i : i;
        }
        // Starts inside out, so that the first written pixel sets all four sides and left < right
        // stays false when none was written.
        int left = r.right, top = r.bottom, right = r.left, bottom = r.top;
        for (int py = r.top; py < r.bottom; ++py) {
            int j = static_cast<int>(static_cast<long long>(py - device.top) * sh / dh);
            if (flipY) j = sh - 1 - j;
            DWORD* row = dt.pixels + static_cast<std::ptrdiff_t>(py) * dt.stride;
            const std::size_t rowAt = static_cast<std::size_t>(j) * static_cast<std::size_t>(sw);
            bool wrote = false;
            for (int px = r.left; px < r.right; ++px) {
                const std::size_t at = rowAt + static_cast<std::size_t>(columns[static_cast<std::size_t>(px - r.left)]);
                // Destination pixels whose source lies outside the source bitmap keep their old
                // value.
                if (!present[at]) continue;
                row[px] = Combine(rop, row[px], copy[at]);
                left = std::min(left, px);
                right = std::max(right, px + 1);
                wrote = true;
            }
            if (wrote) {
                top = std::min(top, py);
                bottom = std::max(bottom, py + 1);
            }
        }
        // Reports the box around the pixels written in this clip rectangle; MarkDirty ignores the
        // empty one.
        dest->MarkDirty(left < right ? RECT{left, top, right, bottom} : RECT{});
    }
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    return Transfer(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop) {
    return Transfer(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
