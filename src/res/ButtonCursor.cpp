// Cursor 140: the pointing hand shown over the icon buttons. Monochrome, its
// fingertip is the hot spot.
#include <vector>

#include "platform/win/Resources.h"
#include "res/ClassicPalette.h"
#include "res/PixelCanvas.h"
#include "res/ProgramResourceParts.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

constexpr int kCursorSize = 32;
// The hot spot is the first black pixel of the top row, column 5 of ".....BB", so it has to move
// whenever the drawing does.
constexpr int kHotX = 5;
constexpr int kHotY = 0;

// The art fills only the top left 16 columns and 21 rows of the 32 x 32 square. PixelArt leaves
// the rest at 0, as it does the dots, which have no legend entry.
std::vector<DWORD> DrawHand() {
    return PixelArt(
        kCursorSize, kCursorSize,
        {
            ".....BB.........", "....BWWB........", "....BWWB........", "....BWWB........", "....BWWB........",
            "....BWWBBB......", "....BWWBWWBBB...", "....BWWBWWBWWBB.", ".BB.BWWBWWBWWBWB", "BWWBBWWWWWWWWBWB",
            "BWWWBWWWWWWWWWWB", ".BWWBWWWWWWWWWWB", "..BWWWWWWWWWWWWB", "..BWWWWWWWWWWWWB", "...BWWWWWWWWWWWB",
            "...BWWWWWWWWWWB.", "....BWWWWWWWWWB.", "....BWWWWWWWWWB.", ".....BWWWWWWWB..", ".....BWWWWWWWB..",
            ".....BBBBBBBBB..",
        },
        {{'B', kBlack}, {'W', kWhite}});
}

}  // namespace

void RegisterButtonCursor() {
    static const std::vector<DWORD> pixels = DrawHand();
    win::resources::RegisterCursor(IDC_BUTTON_CURSOR, IconImage{kCursorSize, kCursorSize, pixels.data()}, kHotX, kHotY);
}

}  // namespace res
