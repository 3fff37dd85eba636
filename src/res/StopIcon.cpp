// Icon 143, the Stop button's: a red square stop sign.
#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {

std::vector<DWORD> DrawStopIcon(int size) {
    PixelCanvas canvas(size);
    canvas.Fill(Rect(4, 4, 28, 28), kMaroon);
    canvas.Fill(Rect(6, 6, 26, 26), kRed);
    // A darker lower and right edge gives the square some depth.
    canvas.Fill(AnyOf({Rect(6, 24, 26, 26), Rect(24, 6, 26, 26)}), kMaroon);
    canvas.Fill(AnyOf({Rect(3, 3, 29, 4), Rect(3, 3, 4, 29)}), kBlack);
    canvas.Fill(AnyOf({Rect(3, 28, 29, 29), Rect(28, 3, 29, 29)}), kBlack);
    return canvas.Pixels();
}

}  // namespace res
