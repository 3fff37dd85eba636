// A set of pixels made of non-overlapping rectangles: the layer's clip
// regions, update regions and visible areas. Small and exact; the regions
// this program meets hold a handful of rectangles.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

namespace win {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;

    void Clear() { m_rects.clear(); }
    void Unite(const RECT& rect);
    void Unite(const Region& other);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Offset(int dx, int dy);

    friend bool operator==(const Region& a, const Region& b);

private:
    std::vector<RECT> m_rects;
};

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);

}  // namespace win
