// Icon 103, the program's own: a quaver whose flag runs on into a widening
// sound wave.
#include <cmath>
#include <numbers>

#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {
namespace {

double WaveHeight(double x) {
    double along = (x - 14.5) / 16.5;
    double amplitude = 1.0 + 3.5 * along;
    return 9.5 - amplitude * std::sin(2 * std::numbers::pi * (x - 14.5) / 10.0);
}

}  // namespace

std::vector<DWORD> DrawMainIcon(int size) {
    PixelCanvas canvas(size);
    Shape head = Ellipse(9.5, 24.5, 5.4, 3.9, -22);
    Shape stem = Rect(13.2, 6.5, 15.4, 24.0);
    Shape wave = CurveBand(WaveHeight, 14.5, 31.0, 1.4);
    canvas.Fill(Grown(AnyOf({head, stem}), 1.1), kBlack);
    canvas.Fill(Grown(wave, 0.9), kNavy);
    canvas.Fill(wave, kAqua);
    canvas.Fill(AnyOf({head, stem}), kBlue);
    canvas.Fill(Ellipse(7.8, 23.4, 1.8, 1.0, -22), kWhite);
    return canvas.Pixels();
}

}  // namespace res
