// Icon 146, the Open button's: an open folder with a sheet inside.
#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {

std::vector<DWORD> DrawOpenIcon(int size) {
    PixelCanvas canvas(size);
    Shape back = AnyOf({Rect(3, 10.5, 26, 27), Quad(3, 7.5, 11, 7.5, 13.5, 10.5, 3, 10.5)});
    Shape sheet = Rect(7, 5, 23, 21);
    Shape front = Quad(3, 27, 8.5, 15, 31, 15, 26, 27);
    canvas.fill(Grown(back, 1.0), kBlack);
    canvas.fill(back, kOlive);
    canvas.fill(Grown(sheet, 1.0), kBlack);
    canvas.fill(sheet, kWhite);
    canvas.fill(AnyOf({Rect(9.5, 8, 20.5, 9), Rect(9.5, 11, 20.5, 12)}), kGrey);
    canvas.fill(Grown(front, 1.0), kBlack);
    canvas.fill(front, kYellow);
    return canvas.pixels();
}

}  // namespace res
