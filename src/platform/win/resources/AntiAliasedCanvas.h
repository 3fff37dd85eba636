// A small ARGB canvas for the pictures the layer draws itself (system icons
// and cursors). Shapes are filled with their coverage of each pixel, so edges
// come out anti-aliased at any size.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/WinTypes.h"

namespace win::resources::detail {

// Whether a point (in pixel coordinates, (0, 0) being the top-left corner of
// the top-left pixel) lies inside a shape.
using Shape = std::function<bool(double x, double y)>;

class AntiAliasedCanvas {
public:
    AntiAliasedCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Paints `rgb` (0x00RRGGBB) over what is there, weighted by the shape's
    // coverage of each pixel and by `opacity`.
    void Fill(const Shape& shape, DWORD rgb, double opacity = 1.0);

    // The pixels as 0xAARRGGBB, top row first; untouched pixels are fully
    // transparent.
    std::vector<DWORD> ToArgb() const;

private:
    struct Premultiplied {
        double r = 0, g = 0, b = 0, a = 0;
    };
    int m_width;
    int m_height;
    std::vector<Premultiplied> m_pixels;
};

}  // namespace win::resources::detail
