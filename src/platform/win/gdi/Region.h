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
    const std::vector<RECT>& rects() const { return m_rects; }
    RECT bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const RECT& rect) const;

    void clear() { m_rects.clear(); }
    void unite(const RECT& rect);
    void unite(const Region& other);
    void intersect(const RECT& rect);
    void intersect(const Region& other);
    void subtract(const RECT& rect);
    void subtract(const Region& other);
    void offset(int dx, int dy);

    friend bool operator==(const Region& a, const Region& b);

private:
    std::vector<RECT> m_rects;
};

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);

}  // namespace win
