// Icon 143, the Stop button's: a red square stop sign.
#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {

std::vector<DWORD> DrawStopIcon(int size) {
    PixelCanvas canvas(size);
    canvas.fill(Rect(4, 4, 28, 28), kMaroon);
    canvas.fill(Rect(6, 6, 26, 26), kRed);
    // A glint along the top and left edges gives the square some depth.
    canvas.fill(AnyOf({Rect(6, 6, 24, 8), Rect(6, 6, 8, 24)}), kFuchsia);
    canvas.fill(Rect(8, 24, 26, 26), kMaroon);
    canvas.fill(Rect(24, 8, 26, 26), kMaroon);
    return canvas.pixels();
}

}  // namespace res
