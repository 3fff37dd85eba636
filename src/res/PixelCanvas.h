// Hard-edged pictures for the program's icons and cursor: every pixel is
// either fully transparent or one opaque colour, as the classic icon formats
// have it. Shapes are described on a 32 x 32 design grid and painted at 32
// or 16 pixels, so the small image is the same drawing.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace res {

// Whether a point of the 32 x 32 design grid lies inside a shape.
using Shape = std::function<bool(double x, double y)>;

class PixelCanvas {
public:
    explicit PixelCanvas(int size);

    // Paints every pixel that the shape covers at least half of.
    void Fill(const Shape& shape, DWORD rgb);
    // The same with a colour that varies over the design grid (a gradient).
    void Fill(const Shape& shape, const std::function<DWORD(double x, double y)>& rgbAt);
    // Paints one pixel (canvas coordinates) whatever the design says.
    void Set(int x, int y, DWORD rgb);

    // 0xAARRGGBB, top row first.
    const std::vector<DWORD>& Pixels() const { return m_pixels; }

private:
    int m_size;
    std::vector<DWORD> m_pixels;
};

Shape Ellipse(double cx, double cy, double rx, double ry, double tiltDegrees = 0);
Shape Rect(double left, double top, double right, double bottom);
Shape Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
Shape Segment(double x0, double y0, double x1, double y1, double halfWidth);
// A band of half-width `halfWidth` around y = f(x), for x in [left, right].
Shape CurveBand(std::function<double(double)> f, double left, double right, double halfWidth);
Shape AnyOf(std::vector<Shape> shapes);
// The shape grown by about `radius` design units all round, for outlines.
Shape Grown(Shape shape, double radius);

// Pixel art: one string per row, one character per pixel, looked up in
// `legend` ("." or any character missing from it is transparent).
struct LegendEntry {
    char key;
    DWORD rgb;
};
std::vector<DWORD> PixelArt(int width, int height, const std::vector<std::string_view>& rows,
                            const std::vector<LegendEntry>& legend);

}  // namespace res
