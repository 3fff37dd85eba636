// Rectangles, pixels and one-pixel lines: exact and aliased.
#include <algorithm>
#include <cstdlib>

#include "platform/win/gdi/DeviceContext.h"

using namespace win;
using namespace win::gdi;

namespace {

RECT Ordered(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

void FrameDevice(DeviceContext& dc, const RECT& r, int thickness, const GdiObject& brush) {
    if (IsEmptyRect(r)) return;
    // Limits the thickness to half the size, rounded up, so that opposite strips meet without
    // reaching past the far edge. A rectangle 3 wide and 10 high with thickness 5 gets min(5, 2,
    // 5) = 2.
    int t = std::min({thickness, int((r.right - r.left + 1) / 2), int((r.bottom - r.top + 1) / 2)});
    FillDeviceWithBrush(dc, RECT{r.left, r.top, r.right, r.top + t}, brush);
    FillDeviceWithBrush(dc, RECT{r.left, r.bottom - t, r.right, r.bottom}, brush);
    // The side strips start below the top strip and end above the bottom one, which leaves the
    // corners to those two.
    FillDeviceWithBrush(dc, RECT{r.left, r.top + t, r.left + t, r.bottom - t}, brush);
    FillDeviceWithBrush(dc, RECT{r.right - t, r.top + t, r.right, r.bottom - t}, brush);
}

// Plots one pen dot at a device point; wide pens draw a square.
void PenDot(DeviceContext& dc, const GdiObject& pen, int x, int y) {
    DWORD pixel = PixelFromColor(pen.color);
    if (pen.penWidth <= 1) {
        PlotDevice(dc, x, y, pixel);
        return;
    }
    // An odd width is centred on the point: 3 covers x - 1 to x + 1. An even width reaches one
    // pixel further left and up: 4 covers x - 2 to x + 1.
    int half = pen.penWidth / 2;
    FillDevice(dc, RECT{x - half, y - half, x - half + pen.penWidth, y - half + pen.penWidth}, pixel);
}

// Bresenham from `from` to `to` in device pixels; the end point is not drawn.
void DrawLineDevice(DeviceContext& dc, POINT from, POINT to) {
    const GdiObject& pen = dc.Pen();
    if (pen.penStyle == PS_NULL) return;
    int dx = std::abs(to.x - from.x);
    // dy is kept negative so that one error term serves both axes and every slope. From (0, 0) to
    // (4, 2), dx is 4, dy is -2 and err starts at 2; the dots fall on (0, 0), (1, 1), (2, 1) and
    // (3, 2).
    int dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1;
    int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    // Equal end points draw nothing. The step count restarts with each call, so a dotted line
    // begins with a dot and then skips every second position.
    for (int step = 0; x != to.x || y != to.y; ++step) {
        if (pen.penStyle != PS_DOT || step % 2 == 0) PenDot(dc, pen, x, y);
        // Both tests must use the error from before this step; when both hold, the move is
        // diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDC(handle);
    GdiObject* brush = FindObjectOf(brushHandle, ObjectKind::Brush);
    if (!dc || !brush || !rect) return 0;
    FillDeviceWithBrush(*dc, dc->ToDevice(*rect), *brush);
    return 1;
}

// The frame is one pixel thick and lies inside the rectangle.
int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDC(handle);
    GdiObject* brush = FindObjectOf(brushHandle, ObjectKind::Brush);
    if (!dc || !brush || !rect) return 0;
    FrameDevice(*dc, dc->ToDevice(*rect), 1, *brush);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return FALSE;
    // XOR with all colour bits turns 0x123456 into 0xEDCBA9, and a second call on the same area
    // restores it.
    XorDevice(*dc, dc->ToDevice(*rect), 0xFFFFFF);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    // The corners are ordered first, since the insets below assume that left and top are the
    // smaller values.
    RECT r = dc->ToDevice(Ordered(RECT{left, top, right, bottom}));
    const GdiObject& pen = dc->Pen();
    if (pen.penStyle == PS_NULL) {
        // As Windows does, without a pen the filled area is one pixel smaller.
        FillDeviceWithBrush(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, dc->Brush());
        return TRUE;
    }
    int w = pen.penWidth;
    // The fill is inset by the pen width, leaving the border to the pen.
    FillDeviceWithBrush(*dc, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, dc->Brush());
    if (pen.penStyle == PS_DOT) {
        // The four sides run round the rectangle in one direction. Each leaves out its end, which
        // the next side draws as its start, so the corners are dotted once. The - 1 is there
        // because right and bottom are exclusive.
        DrawLineDevice(*dc, POINT{r.left, r.top}, POINT{r.right - 1, r.top});
        DrawLineDevice(*dc, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1});
        DrawLineDevice(*dc, POINT{r.right - 1, r.bottom - 1}, POINT{r.left, r.bottom - 1});
        DrawLineDevice(*dc, POINT{r.left, r.bottom - 1}, POINT{r.left, r.top});
        return TRUE;
    }
    // A solid border is drawn as a frame with a temporary brush in the pen's colour. The brush is
    // a plain local object, so no handle is created or has to be deleted.
    GdiObject penBrush(ObjectKind::Brush);
    penBrush.color = pen.color;
    FrameDevice(*dc, r, w, penBrush);
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT old) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    // The old position is handed out before it is overwritten; old may be null.
    if (old) *old = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

// The current position is stored in the caller's coordinates and converted when drawing. It moves
// to the new point even with a PS_NULL pen, so a chain of calls stays connected; the final point
// itself is not drawn.
BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    DrawLineDevice(*dc, dc->ToDevice(from.x, from.y), dc->ToDevice(x, y));
    dc->state.position = POINT{x, y};
    return TRUE;
}

// Neither reads nor changes the current position, unlike LineTo.
BOOL Polyline(HDC handle, const POINT* points, int count) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || count < 2) return FALSE;
    // Each segment leaves out its end, which is the next one's start: every
    // joint is drawn exactly once, and the last point not at all.
    for (int i = 1; i < count; ++i)
        DrawLineDevice(*dc, dc->ToDevice(points[i - 1].x, points[i - 1].y), dc->ToDevice(points[i].x, points[i].y));
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0xFFFFFFFF;
    POINT p = dc->ToDevice(x, y);
    // A point outside the clip is reported as a failure with 0xFFFFFFFF, a value the 24-bit result
    // below can't take.
    if (!dc->Clip().Contains(p.x, p.y)) return 0xFFFFFFFF;
    PlotDevice(*dc, p.x, p.y, PixelFromColor(color));
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0xFFFFFFFF;
    POINT p = dc->ToDevice(x, y);
    // The check also bounds the direct array access below, so it has to come first.
    if (!dc->Clip().Contains(p.x, p.y)) return 0xFFFFFFFF;  // CLR_INVALID, as for a pixel outside the clip
    PixelTarget t = dc->Target();
    return ColorFromPixel(t.pixels[static_cast<std::ptrdiff_t>(p.y) * t.stride + p.x]);
}

void FillSolidRect(HDC handle, const RECT* rect, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return;
    // As the frameworks' FillSolidRect does, the colour stays the DC's
    // background colour afterwards.
    dc->state.bkColor = color & 0xFFFFFF;
    FillDevice(*dc, dc->ToDevice(Ordered(*rect)), PixelFromColor(color));
}

void Draw3dRect(HDC handle, const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!rect) return;
    // For {0, 0, 10, 10} the top strip covers x 0 to 8 and the left strip y 0 to 8, while the
    // right and bottom strips run the full 0 to 9. Since FillSolidRect sets the background colour,
    // the DC ends up with bottomRight as its background.
    RECT r = *rect;
    // The bottom-right colour owns the top-right and bottom-left corners.
    RECT top{r.left, r.top, r.right - 1, r.top + 1};
    RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    FillSolidRect(handle, &top, topLeft);
    FillSolidRect(handle, &left, topLeft);
    FillSolidRect(handle, &right, bottomRight);
    FillSolidRect(handle, &bottom, bottomRight);
}
