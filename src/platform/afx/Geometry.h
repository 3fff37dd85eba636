// CPoint, CSize and CRect: the plain POINT, SIZE and RECT with the
// framework's arithmetic. Pure value code; nothing here calls the window
// system.
#pragma once

#include "platform/base/WinTypes.h"

// Adds constructors, operators and edge arithmetic to the plain structures by deriving from them,
// with no extra data. Compound operators change the object in place, and the free operators take
// their left operand by value and reuse them. Rectangle moves end in OffsetRect and size changes
// in the four-margin InflateRect. Nothing normalises a rectangle implicitly, so callers with
// swapped edges must call NormalizeRect themselves.
class CSize;

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int initX, int initY) { x = initX, y = initY; }
    CPoint(const POINT& pt) : POINT(pt) {}
    explicit CPoint(const SIZE& size) { x = size.cx, y = size.cy; }
    // From the packed coordinates of a mouse message's lParam (signed).
    explicit CPoint(LPARAM packed) { x = GET_X_LPARAM(packed), y = GET_Y_LPARAM(packed); }

    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(const POINT& pt) { Offset(pt.x, pt.y); }
    void SetPoint(int newX, int newY) { x = newX, y = newY; }
    CPoint& operator+=(const POINT& pt) {
        Offset(pt.x, pt.y);
        return *this;
    }
    CPoint& operator-=(const POINT& pt) {
        Offset(-pt.x, -pt.y);
        return *this;
    }
    CPoint& operator+=(const SIZE& s) {
        Offset(s.cx, s.cy);
        return *this;
    }
    CPoint& operator-=(const SIZE& s) {
        Offset(-s.cx, -s.cy);
        return *this;
    }
    CPoint operator-() const { return CPoint(-x, -y); }
    // Points at this object's own fields, so a function that takes an LPPOINT writes straight into
    // it.
    operator LPPOINT() { return this; }
};

// The left operand is a copy, so the caller's point is unchanged; the operators below work the
// same way.
inline CPoint operator+(CPoint a, const POINT& b) { return a += b; }
inline CPoint operator-(CPoint a, const POINT& b) { return a -= b; }
inline CPoint operator+(CPoint a, const SIZE& b) { return a += b; }
inline CPoint operator-(CPoint a, const SIZE& b) { return a -= b; }

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int initCx, int initCy) { cx = initCx, cy = initCy; }
    CSize(const SIZE& s) : SIZE(s) {}
    explicit CSize(const POINT& pt) { cx = pt.x, cy = pt.y; }

    void SetSize(int newCx, int newCy) { cx = newCx, cy = newCy; }
    CSize& operator+=(const SIZE& s) {
        cx += s.cx, cy += s.cy;
        return *this;
    }
    CSize& operator-=(const SIZE& s) {
        cx -= s.cx, cy -= s.cy;
        return *this;
    }
    CSize operator-() const { return CSize(-cx, -cy); }
};

inline CSize operator+(CSize a, const SIZE& b) { return a += b; }
inline CSize operator-(CSize a, const SIZE& b) { return a -= b; }

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& rc) : RECT(rc) {}
    // A null pointer is accepted and copies nothing.
    CRect(LPCRECT rc) {
        if (rc) *static_cast<RECT*>(this) = *rc;
    }
    // The second argument is an extent: (10, 20) with size (30, 40) gives (10, 20, 40, 60). The
    // overload taking two points uses the second as the corner itself.
    CRect(const POINT& topLeft, const SIZE& size) {
        SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
    }
    CRect(const POINT& topLeft, const POINT& bottomRight) {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }

    // Negative when the edges are swapped: left 10 and right 4 give -6.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half toward zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Empty when it has no area, as Windows decides (right <= left or bottom <= top).
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are outside, as everywhere in GDI.
    BOOL PtInRect(const POINT& pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rc) {
        if (rc) *static_cast<RECT*>(this) = *rc;
    }
    // A null pointer compares as unequal.
    BOOL EqualRect(LPCRECT rc) const { return rc && *static_cast<const RECT*>(this) == *rc; }

    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(const POINT& pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    // Shifts by the distance from the present corner, which keeps the size: (10, 10, 30, 20) moved
    // to (0, 0) becomes (0, 0, 20, 10).
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    // Each side moves by the given amount, so the width grows by 2 * dx and the height by 2 * dy.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // The fields of rc are read as four separate margins, not as a position.
    void InflateRect(LPCRECT rc) {
        if (rc) InflateRect(rc->left, rc->top, rc->right, rc->bottom);
    }
    // Margins larger than half the size cross the edges: a width of 10 deflated by 6 becomes -2,
    // which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(const SIZE& s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT rc) {
        if (rc) DeflateRect(rc->left, rc->top, rc->right, rc->bottom);
    }
    void NormalizeRect();
    // Both leave an empty result as (0, 0, 0, 0) and return whether it has area.
    BOOL IntersectRect(LPCRECT a, LPCRECT b);
    BOOL UnionRect(LPCRECT a, LPCRECT b);

    // Lets a CRect be passed where a RECT pointer is expected; the callee works on this object,
    // not a copy.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    CRect& operator=(const RECT& rc) {
        *static_cast<RECT*>(this) = rc;
        return *this;
    }
    CRect& operator+=(const POINT& pt) {
        OffsetRect(pt);
        return *this;
    }
    CRect& operator-=(const POINT& pt) {
        OffsetRect(-pt.x, -pt.y);
        return *this;
    }
    // Passing this as an operand works because IntersectRect finishes its result before storing
    // it; UnionRect likewise copies both operands first.
    CRect& operator&=(const RECT& rc) {
        IntersectRect(this, &rc);
        return *this;
    }
    CRect& operator|=(const RECT& rc) {
        UnionRect(this, &rc);
        return *this;
    }
};

// The cast selects the comparison of plain RECTs; without it this operator would call itself.
inline bool operator==(const CRect& a, const RECT& b) { return static_cast<const RECT&>(a) == b; }
inline bool operator!=(const CRect& a, const RECT& b) { return !(a == b); }
inline CRect operator+(CRect a, const POINT& pt) { return a += pt; }
inline CRect operator-(CRect a, const POINT& pt) { return a -= pt; }
// Without overlap the result is (0, 0, 0, 0).
inline CRect operator&(CRect a, const RECT& b) { return a &= b; }
inline CRect operator|(CRect a, const RECT& b) { return a |= b; }
