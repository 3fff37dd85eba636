// Icon 141, the Convert button's: a note, an arrow, and the wave it becomes.
// Gradients are stepped so that the picture keeps within 256 colours.
#include <cmath>
#include <numbers>

#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {
namespace {

constexpr int kGradientSteps = 12;

// From `top` at y = from to `bottom` at y = to, in kGradientSteps steps.
auto VerticalGradient(DWORD top, DWORD bottom, double from, double to) {
    return [=](double, double y) {
        double t = (y - from) / (to - from);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        t = std::round(t * kGradientSteps) / kGradientSteps;
        auto mix = [t](DWORD a, DWORD b, int shift) {
            double va = (a >> shift) & 0xFF;
            double vb = (b >> shift) & 0xFF;
            return static_cast<DWORD>(std::lround(va + (vb - va) * t)) << shift;
        };
        return mix(top, bottom, 16) | mix(top, bottom, 8) | mix(top, bottom, 0);
    };
}

double WaveHeight(double x) { return 16.5 - 3.5 * std::sin(2 * std::numbers::pi * (x - 22.5) / 8.5); }

}  // namespace

std::vector<DWORD> DrawConvertIcon(int size) {
    PixelCanvas canvas(size);
    Shape note =
        AnyOf({Ellipse(5.8, 23.0, 3.7, 2.8, -22), Rect(7.9, 7.5, 9.6, 23.0), Segment(9.0, 8.0, 12.5, 12.0, 1.0)});
    Shape arrow = AnyOf({Rect(11.5, 14.8, 18.5, 18.2), Quad(17.5, 10.5, 23.5, 16.5, 17.5, 22.5, 17.5, 16.5)});
    Shape wave = CurveBand(WaveHeight, 22.5, 31.0, 1.3);
    canvas.Fill(Grown(AnyOf({note, arrow, wave}), 1.0), 0x202030);
    canvas.Fill(note, VerticalGradient(0xB070E0, 0x502090, 7.0, 26.0));
    canvas.Fill(arrow, VerticalGradient(0x90F070, 0x208020, 10.5, 22.5));
    canvas.Fill(wave, VerticalGradient(0x80D0FF, 0x1050C0, 11.0, 22.0));
    return canvas.Pixels();
}

}  // namespace res
