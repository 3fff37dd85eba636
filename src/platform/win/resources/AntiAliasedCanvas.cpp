#include "platform/win/resources/AntiAliasedCanvas.h"

#include <algorithm>
#include <cmath>

namespace win::resources::detail {
namespace {

// 8 x 8 samples per pixel: smooth enough for 16 and 32 pixel pictures and
// still cheap (the pictures are drawn once).
constexpr int kSamplesPerAxis = 8;

// A pixel whose corners, edge midpoints and centre all agree lies wholly
// inside or outside: the shapes drawn here have no detail finer than half a
// pixel, and this spares most of the samples.
int CoarseCoverage(const Shape& shape, int px, int py) {
    int inside = 0;
    for (int sy = 0; sy <= 2; ++sy) {
        for (int sx = 0; sx <= 2; ++sx) {
            inside += shape(px + sx * 0.5, py + sy * 0.5) ? 1 : 0;
        }
    }
    return inside == 0 ? 0 : (inside == 9 ? 1 : -1);
}

double CoverageOf(const Shape& shape, int px, int py) {
    int coarse = CoarseCoverage(shape, px, py);
    if (coarse >= 0) {
        return coarse;
    }
    int inside = 0;
    for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
            double x = px + (sx + 0.5) / kSamplesPerAxis;
            double y = py + (sy + 0.5) / kSamplesPerAxis;
            if (shape(x, y)) {
                ++inside;
            }
        }
    }
    return static_cast<double>(inside) / (kSamplesPerAxis * kSamplesPerAxis);
}

}  // namespace

AntiAliasedCanvas::AntiAliasedCanvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height) {}

void AntiAliasedCanvas::Fill(const Shape& shape, DWORD rgb, double opacity) {
    double r = ((rgb >> 16) & 0xFF) / 255.0;
    double g = ((rgb >> 8) & 0xFF) / 255.0;
    double b = (rgb & 0xFF) / 255.0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            double a = CoverageOf(shape, x, y) * opacity;
            if (a <= 0) {
                continue;
            }
            Premultiplied& p = m_pixels[static_cast<size_t>(y) * m_width + x];
            p.r = r * a + p.r * (1 - a);
            p.g = g * a + p.g * (1 - a);
            p.b = b * a + p.b * (1 - a);
            p.a = a + p.a * (1 - a);
        }
    }
}

std::vector<DWORD> AntiAliasedCanvas::ToArgb() const {
    std::vector<DWORD> out(m_pixels.size(), 0);
    auto channel = [](double v) { return static_cast<DWORD>(std::clamp(std::lround(v * 255.0), 0L, 255L)); };
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const Premultiplied& p = m_pixels[i];
        DWORD alpha = channel(p.a);
        if (alpha == 0) {
            continue;
        }
        out[i] = (alpha << 24) | (channel(p.r / p.a) << 16) | (channel(p.g / p.a) << 8) | channel(p.b / p.a);
    }
    return out;
}

}  // namespace win::resources::detail
