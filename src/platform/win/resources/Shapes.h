// Shapes for the anti-aliased canvas, in pixel coordinates. Combinators let
// a picture be described as a few discs, strokes and polygons.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/win/resources/AntiAliasedCanvas.h"

namespace win::resources::detail {

struct Point2 {
    double x = 0;
    double y = 0;
};

Shape Disc(double cx, double cy, double radius);
// A band between two radii, limited to the angles [from, to] in degrees
// (0 = right, counter-clockwise on screen, so 90 is up).
Shape Arc(double cx, double cy, double innerRadius, double outerRadius, double fromDegrees, double toDegrees);
Shape Box(double left, double top, double right, double bottom);
Shape RoundedBox(double left, double top, double right, double bottom, double radius);
// A segment with round ends: every point within `halfWidth` of it.
Shape Stroke(Point2 a, Point2 b, double halfWidth);
// Even-odd filled polygon.
Shape Polygon(std::vector<Point2> points);
// The outline of a closed polygon as round-ended strokes along its edges.
Shape PolygonOutline(const std::vector<Point2>& points, double halfWidth);

Shape Union(std::initializer_list<Shape> shapes);
Shape Translated(Shape shape, double dx, double dy);
// A shape grown by about `radius` in every direction, for outlines: paint
// the grown shape in the outline colour, then the shape itself over it.
Shape Dilated(Shape shape, double radius);
// The shape looked up in a grid of samples taken once over a width x height
// canvas, for shapes that are asked about many times (outlines).
Shape Sampled(const Shape& shape, int width, int height, int samplesPerPixel);
// A shape described in a 32 x 32 design drawn on a canvas of another size.
Shape Scaled(Shape shape, double designPixelsPerPixel);

}  // namespace win::resources::detail
