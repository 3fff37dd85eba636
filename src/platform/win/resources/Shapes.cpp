/*
 * Builds shapes as closures that say whether a point is inside, and combinators that wrap them by
 * moving the point before asking or by merging the answers. Nothing is computed until a point is
 * asked about, except in Sampled, which evaluates its shape once up front. Each closure owns
 * copies of what it captures, so a shape may outlive the arguments it was built from.
 */
#include "platform/win/resources/Shapes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace win::resources::detail {

Shape Disc(double cx, double cy, double radius) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Arc(double cx, double cy, double innerRadius, double outerRadius, double fromDegrees, double toDegrees) {
    return [=](double x, double y) {
        double dx = x - cx;
        double dy = cy - y;  // screen y grows downwards
        double d2 = dx * dx + dy * dy;
        if (d2 < innerRadius * innerRadius || d2 > outerRadius * outerRadius) {
            return false;
        }
        // atan2 gives -180 to 180, so the angle is raised by whole turns until it is no longer
        // below the start. For an arc from -60 to 195, a point at -170 becomes 190 and is inside,
        // while one at -100 becomes 260 and is not.
        double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        while (angle < fromDegrees) {
            angle += 360.0;
        }
        return angle <= toDegrees;
    };
}

// The right and bottom edges are excluded, so boxes that touch share no point.
Shape Box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape RoundedBox(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom) {
            return false;
        }
        // Clamps the point to the box inset by the radius, so only the corners are cut. In a 10 x
        // 10 box at the origin with radius 3, (1, 1) is clamped to (3, 3) at squared distance 8,
        // within 9; (0.5, 0.5) is at 12.5 and falls outside.
        double nx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
        double ny = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
        return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= radius * radius;
    };
}

namespace {

double DistanceToSegmentSquared(double x, double y, Point2 a, Point2 b) {
    double vx = b.x - a.x;
    double vy = b.y - a.y;
    double length2 = vx * vx + vy * vy;
    // The nearest point on the line, as a fraction of the way from a to b, then limited to the
    // segment. If a equals b it stays 0, and a stroke becomes a disc around a.
    double t = length2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / length2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double px = a.x + t * vx - x;
    double py = a.y + t * vy - y;
    return px * px + py * py;
}

}  // namespace

Shape Stroke(Point2 a, Point2 b, double halfWidth) {
    return [=](double x, double y) { return DistanceToSegmentSquared(x, y, a, b) <= halfWidth * halfWidth; };
}

Shape Polygon(std::vector<Point2> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        size_t n = points.size();
        // j trails i and starts at the last point, so the closing edge is included. With no points
        // the loop body never runs.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point2& p = points[i];
            const Point2& q = points[j];
            // Counts the edges crossed by a ray going right from the point. A horizontal edge has
            // both ends on the same side, so it never reaches the division.
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape PolygonOutline(const std::vector<Point2>& points, double halfWidth) {
    return [points, halfWidth](double x, double y) {
        size_t n = points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            if (DistanceToSegmentSquared(x, y, points[j], points[i]) <= halfWidth * halfWidth) {
                return true;
            }
        }
        return false;
    };
}

Shape Union(std::initializer_list<Shape> shapes) {
    // The list's own array may be gone after the call, so the shapes are copied.
    return [parts = std::vector<Shape>(shapes)](double x, double y) {
        for (const Shape& part : parts) {
            if (part(x, y)) {
                return true;
            }
        }
        return false;
    };
}

Shape Translated(Shape shape, double dx, double dy) {
    return [shape = std::move(shape), dx, dy](double x, double y) { return shape(x - dx, y - dy); };
}

Shape Dilated(Shape shape, double radius) {
    return [shape = std::move(shape), radius](double x, double y) {
        if (shape(x, y)) {
            return true;
        }
        constexpr int kDirections = 16;
        // Asks at 16 points on the circle, 22.5 degrees apart, so one question can cost 17 calls
        // of the inner shape.
        for (int i = 0; i < kDirections; ++i) {
            double angle = 2 * std::numbers::pi * i / kDirections;
            if (shape(x + radius * std::cos(angle), y + radius * std::sin(angle))) {
                return true;
            }
        }
        return false;
    };
}

Shape Sampled(const Shape& shape, int width, int height, int samplesPerPixel) {
    int columns = width * samplesPerPixel;
    int rows = height * samplesPerPixel;
    std::vector<bool> inside(static_cast<size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            inside[static_cast<size_t>(row) * columns + column] =
                shape((column + 0.5) / samplesPerPixel, (row + 0.5) / samplesPerPixel);
        }
    }
    // The answer is false beyond the sampled canvas, even where the original shape extends past
    // it.
    return [inside = std::move(inside), columns, rows, samplesPerPixel](double x, double y) {
        // floor sends -0.3 to -1, which is rejected; a bare cast would make it 0 and read the
        // first column.
        int column = static_cast<int>(std::floor(x * samplesPerPixel));
        int row = static_cast<int>(std::floor(y * samplesPerPixel));
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            return false;
        }
        return static_cast<bool>(inside[static_cast<size_t>(row) * columns + column]);
    };
}

// On a 16-pixel canvas the factor is 2, so the point (8, 8) asks the design about (16, 16).
Shape Scaled(Shape shape, double designPixelsPerPixel) {
    return [shape = std::move(shape), designPixelsPerPixel](double x, double y) {
        return shape(x * designPixelsPerPixel, y * designPixelsPerPixel);
    };
}

}  // namespace win::resources::detail
