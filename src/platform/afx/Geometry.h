// CPoint, CSize and CRect: the plain POINT, SIZE and RECT with the
// framework's arithmetic. Pure value code; nothing here calls the window
// system.
#pragma once

#include "platform/base/WinTypes.h"

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int initX, int initY) { x = initX, y = initY; }
    // From the packed coordinates of a mouse message's lParam (signed).
    explicit CPoint(LPARAM packed) { x = GET_X_LPARAM(packed), y = GET_Y_LPARAM(packed); }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int initCx, int initCy) { cx = initCx, cy = initCy; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& rc) : RECT(rc) {}
    CRect(LPCRECT rc) {
        if (rc) *static_cast<RECT*>(this) = *rc;
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Empty when it has no area, as Windows decides (right <= left or bottom <= top).
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // The right and bottom edges are outside, as everywhere in GDI.
    BOOL PtInRect(const POINT& pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }

    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(const POINT& pt) { OffsetRect(pt.x, pt.y); }
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect();
    // Both leave an empty result as (0, 0, 0, 0) and return whether it has area.
    BOOL IntersectRect(LPCRECT a, LPCRECT b);
    BOOL UnionRect(LPCRECT a, LPCRECT b);

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

inline bool operator==(const CRect& a, const RECT& b) { return static_cast<const RECT&>(a) == b; }
