// Icon 146, the Open button's: an open folder with a sheet inside.
#include "res/ClassicPalette.h"
#include "res/IconPictures.h"
#include "res/PixelCanvas.h"

namespace res {

// Painted from back to front, each black outline just before its own fill. The front flap starts
// at y 15 and so hides the sheet's lower part, down to 21; another order would uncover it.
std::vector<DWORD> DrawOpenIcon(int size) {
    PixelCanvas canvas(size);
    Shape back = AnyOf({Rect(3, 10.5, 26, 27), Quad(3, 7.5, 11, 7.5, 13.5, 10.5, 3, 10.5)});
    Shape sheet = Rect(7, 5, 23, 21);
    Shape front = Quad(3, 27, 8.5, 15, 31, 15, 26, 27);
    canvas.Fill(Grown(back, 1.0), kBlack);
    canvas.Fill(back, kOlive);
    canvas.Fill(Grown(sheet, 1.0), kBlack);
    canvas.Fill(sheet, kWhite);
    canvas.Fill(AnyOf({Rect(9.5, 8, 20.5, 9), Rect(9.5, 11, 20.5, 12)}), kGrey);
    canvas.Fill(Grown(front, 1.0), kBlack);
    canvas.Fill(front, kYellow);
    return canvas.Pixels();
}

}  // namespace res
