#include "res/PixelCanvas.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace res {
namespace {

constexpr int kSamplesPerAxis = 4;
constexpr DWORD kOpaque = 0xFF000000;
constexpr double kDesignSize = 32.0;

// Returns the squared distance, so the caller compares it with a squared width and no root is
// needed. Clamping t to 0..1 measures past the ends to the end points, which gives rounded caps; a
// segment of no length counts as a single point.
double Distance2ToSegment(double x, double y, double x0, double y0, double x1, double y1) {
    double vx = x1 - x0;
    double vy = y1 - y0;
    double length2 = vx * vx + vy * vy;
    double t = length2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / length2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double dx = x0 + t * vx - x;
    double dy = y0 + t * vy - y;
    return dx * dx + dy * dy;
}

}  // namespace

PixelCanvas::PixelCanvas(int size) : m_size(size), m_pixels(static_cast<size_t>(size) * size, 0) {}

void PixelCanvas::Fill(const Shape& shape, DWORD rgb) {
    Fill(shape, [rgb](double, double) { return rgb; });
}

void PixelCanvas::Fill(const Shape& shape, const std::function<DWORD(double x, double y)>& rgbAt) {
    double scale = kDesignSize / m_size;
    for (int py = 0; py < m_size; ++py) {
        for (int px = 0; px < m_size; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    double x = (px + (sx + 0.5) / kSamplesPerAxis) * scale;
                    double y = (py + (sy + 0.5) / kSamplesPerAxis) * scale;
                    inside += shape(x, y) ? 1 : 0;
                }
            }
            if (inside * 2 >= kSamplesPerAxis * kSamplesPerAxis) {
                Set(px, py, rgbAt((px + 0.5) * scale, (py + 0.5) * scale));
            }
        }
    }
}

void PixelCanvas::Set(int x, int y, DWORD rgb) {
    if (x < 0 || y < 0 || x >= m_size || y >= m_size) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * m_size + x] = kOpaque | (rgb & 0xFFFFFF);
}

// Turns the point back by the tilt and divides by the radii, which must not be 0, leaving a test
// against the unit circle. As y grows downwards, a tilt of -22 raises the right end.
Shape Ellipse(double cx, double cy, double rx, double ry, double tiltDegrees) {
    double c = std::cos(tiltDegrees * std::numbers::pi / 180.0);
    double s = std::sin(tiltDegrees * std::numbers::pi / 180.0);
    return [=](double x, double y) {
        double dx = x - cx;
        double dy = y - cy;
        double u = (dx * c + dy * s) / rx;
        double v = (-dx * s + dy * c) / ry;
        return u * u + v * v <= 1.0;
    };
}

// The right and bottom edges are excluded, so rectangles that share an edge do not overlap.
Shape Rect(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    const double xs[4] = {x0, x1, x2, x3};
    const double ys[4] = {y0, y1, y2, y3};
    return [=](double x, double y) {
        bool inside = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            // Counts the edges crossed by a ray to the right; an odd count means inside. The first
            // test passes only if the edge's ends lie on different sides of y, so the divisor is
            // never 0 and level edges are skipped. The corners must follow one another round the
            // outline, in either direction.
            if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape Segment(double x0, double y0, double x1, double y1, double halfWidth) {
    return [=](double x, double y) { return Distance2ToSegment(x, y, x0, y0, x1, y1) <= halfWidth * halfWidth; };
}

Shape CurveBand(std::function<double(double)> f, double left, double right, double halfWidth) {
    // Every row of samples asks at the same x again, so the curve's height
    // and its stretch factor are kept per x.
    struct AtX {
        double height;
        double stretch;
    };
    // Held by a shared pointer so that copies of the shape, such as those put in AnyOf's list, use
    // one map.
    auto known = std::make_shared<std::unordered_map<double, AtX>>();
    return [f = std::move(f), left, right, halfWidth, known](double x, double y) {
        if (x < left || x > right) {
            return false;
        }
        auto found = known->find(x);
        if (found == known->end()) {
            // Distance measured across the curve, so steep parts keep their width.
            constexpr double h = 0.01;
            // The slope is taken from both sides, so f must also be defined 0.01 beyond left and
            // right.
            double slope = (f(x + h) - f(x - h)) / (2 * h);
            found = known->emplace(x, AtX{f(x), std::sqrt(1 + slope * slope)}).first;
        }
        // At a slope of 1 the stretch is about 1.41, so a halfWidth of 1.4 reaches about 1.98 up
        // and down.
        return std::abs(y - found->second.height) / found->second.stretch <= halfWidth;
    };
}

Shape AnyOf(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](double x, double y) {
        for (const Shape& shape : shapes) {
            if (shape(x, y)) {
                return true;
            }
        }
        return false;
    };
}

// Approximates a wider outline by also asking the shape at 12 points on a circle round the sample.
// Points between the centre and the circle are not asked, so the radius should not exceed the
// shape's thickness.
Shape Grown(Shape shape, double radius) {
    // The offsets are worked out once: the shape is asked at every sample of
    // every pixel, and start-up waits for the icons.
    constexpr int kDirections = 12;
    std::array<std::pair<double, double>, kDirections> offsets;
    for (int i = 0; i < kDirections; ++i) {
        double angle = 2 * std::numbers::pi * i / kDirections;
        offsets[i] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    return [shape = std::move(shape), offsets](double x, double y) {
        if (shape(x, y)) {
            return true;
        }
        for (const auto& [dx, dy] : offsets) {
            if (shape(x + dx, y + dy)) {
                return true;
            }
        }
        return false;
    };
}

// Short or absent rows leave their pixels at 0, and anything beyond width or height is ignored. If
// a key occurs twice in the legend, the first entry wins.
std::vector<DWORD> PixelArt(int width, int height, const std::vector<std::string_view>& rows,
                            const std::vector<LegendEntry>& legend) {
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height && y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < width && x < static_cast<int>(rows[y].size()); ++x) {
            for (const LegendEntry& entry : legend) {
                if (entry.key == rows[y][x]) {
                    pixels[static_cast<size_t>(y) * width + x] = kOpaque | entry.rgb;
                    break;
                }
            }
        }
    }
    return pixels;
}

}  // namespace res
