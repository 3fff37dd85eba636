// Icon 143, the Stop button's: a red square stop sign.
#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {

std::vector<DWORD> DrawStopIcon(int size) {
    PixelCanvas canvas(size);
    canvas.fill(Rect(4, 4, 28, 28), kMaroon);
    canvas.fill(Rect(6, 6, 26, 26), kRed);
    // A darker lower and right edge gives the square some depth.
    canvas.fill(AnyOf({Rect(6, 24, 26, 26), Rect(24, 6, 26, 26)}), kMaroon);
    canvas.fill(AnyOf({Rect(3, 3, 29, 4), Rect(3, 3, 4, 29)}), kBlack);
    canvas.fill(AnyOf({Rect(3, 28, 29, 29), Rect(28, 3, 29, 29)}), kBlack);
    return canvas.pixels();
}

}  // namespace res
