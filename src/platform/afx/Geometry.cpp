/*
 * Holds the rectangle operations that need comparisons of edges: normalising, intersection and
 * union.
 */
#include "platform/afx/Geometry.h"

#include <algorithm>
#include <utility>

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
    if (a == nullptr || b == nullptr) {
        SetRectEmpty();
        return FALSE;
    }
    // Built in a local because a or b may be this rectangle. (0, 0, 10, 10) and (10, 0, 20, 10)
    // give left = right = 10, so rectangles that only touch do not intersect.
    CRect result(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom));
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
    // As Windows does, an empty rectangle adds nothing to the union.
    CRect ra(a), rb(b);
    // The null test comes first, as a CRect made from a null pointer copies nothing.
    bool emptyA = a == nullptr || ra.IsRectEmpty();
    bool emptyB = b == nullptr || rb.IsRectEmpty();
    if (emptyA && emptyB) {
        SetRectEmpty();
        return FALSE;
    }
    if (emptyA) {
        *this = rb;
    } else if (emptyB) {
        *this = ra;
    } else {
        *this = CRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                      std::max(ra.bottom, rb.bottom));
    }
    return TRUE;
}
