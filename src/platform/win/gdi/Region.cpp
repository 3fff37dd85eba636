/*
 * Does set arithmetic on pixels held as a list of rectangles that are neither empty nor
 * overlapping. Uniting and subtracting both rest on AppendDifference, which splits a rectangle
 * around a hole, and comparison in turn rests on subtracting. Neighbouring pieces are not merged
 * again, so the same pixels can be held as different lists, depending on the order of operations.
 * Code that needs to know whether two regions match must therefore compare them with ==, not list
 * by list.
 */
#include "platform/win/gdi/Region.h"

#include <algorithm>

namespace win {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that merely touch have no overlap, and the result is then the zero rectangle, not one
// with crossed edges.
RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (IsEmptyRect(r)) return RECT{};
    return r;
}

namespace {

// Appends the parts of `r` that lie outside `cut` (at most four rectangles).
void AppendDifference(std::vector<RECT>& out, const RECT& r, const RECT& cut) {
    RECT i = IntersectRects(r, cut);
    if (IsEmptyRect(i)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width of r, while the side pieces are only as high
    // as the overlap, so no pixel lands in two pieces. Cutting {3, 3, 6, 6} out of {0, 0, 10, 10}
    // gives {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
}

}  // namespace

Region::Region(const RECT& rect) {
    if (!IsEmptyRect(rect)) m_rects.push_back(rect);
}

// An empty region gives the zero rectangle; the pixels inside the bounds need not all belong to
// the region.
RECT Region::Bounds() const {
    if (m_rects.empty()) return RECT{};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

bool Region::Intersects(const RECT& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return !IsEmptyRect(IntersectRects(r, rect)); });
}

void Region::Unite(const RECT& rect) {
    if (IsEmptyRect(rect)) return;
    // Keep the rectangles disjoint: add only what is not covered yet.
    std::vector<RECT> pieces{rect};
    // Each existing rectangle cuts away what it already covers. With {0, 0, 10, 10} present,
    // adding {5, 0, 15, 10} leaves just {10, 0, 15, 10} to append. The list grows only after the
    // loop, since inserting earlier would invalidate the iteration.
    for (const RECT& existing : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) AppendDifference(next, p, existing);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Unite(const Region& other) {
    for (const RECT& r : other.m_rects) Unite(r);
}

void Region::Intersect(const RECT& rect) {
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
        RECT i = IntersectRects(r, rect);
        if (!IsEmptyRect(i)) out.push_back(i);
    }
    m_rects.swap(out);
}

// Both lists are free of overlaps, so the pairwise intersections are too and can be stored without
// further cutting.
void Region::Intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT i = IntersectRects(a, b);
            if (!IsEmptyRect(i)) out.push_back(i);
        }
    m_rects.swap(out);
}

void Region::Subtract(const RECT& rect) {
    if (IsEmptyRect(rect)) return;
    std::vector<RECT> out;
    for (const RECT& r : m_rects) AppendDifference(out, r, rect);
    m_rects.swap(out);
}

void Region::Subtract(const Region& other) {
    for (const RECT& r : other.m_rects) Subtract(r);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool operator==(const Region& a, const Region& b) {
    // Same pixel set: neither has a pixel the other lacks.
    Region x = a;
    // One subtraction alone would accept a subset, so both directions are needed. {0, 0, 5, 10}
    // with {5, 0, 10, 10} equals the single {0, 0, 10, 10}.
    x.Subtract(b);
    Region y = b;
    y.Subtract(a);
    return x.empty() && y.empty();
}

}  // namespace win
