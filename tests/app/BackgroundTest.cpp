/*
 * Checks the main dialog's background pixel by pixel against the bitmap it is made from. One test
 * compares the strips that no control covers with the tile repeated from the corner; the other
 * takes the bitmap away and expects the plain button-face colour. Both work on a copy of the
 * tile's pixels, which also serves to register the bitmap again.
 */
#include "app/AppFixture.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

struct Tile {
    std::vector<DWORD> pixels;
    int width = 0;
    int height = 0;
    // Wraps both coordinates round the tile: with 14 by 58 pixels, At(15, 60) reads column 1 of
    // row 2, which is index 2 * 14 + 1 = 29.
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y % height * width + x % width)]; }
};

Tile LoadTile() {
    Tile tile;
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDB_BACKGROUND));
    const DWORD* pixels = GetBitmapPixels(bitmap, &tile.width, &tile.height);
    // The pixels are copied before the bitmap that owns them is deleted.
    tile.pixels.assign(pixels, pixels + tile.width * tile.height);
    DeleteObject(bitmap);
    return tile;
}

}  // namespace

// The rows above the first controls and the columns left of them show the
// tile only, so the seams between tiles and the cut tiles at the right and
// bottom edges can be seen there.
TEST_F(AppTest, TheBackgroundIsTheTileRepeatedFromTheTopLeftCorner) {
    const Tile tile = LoadTile();
    ASSERT_EQ(14, tile.width);
    ASSERT_EQ(58, tile.height);
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        int width = 0, height = 0, stride = 0;
        const DWORD* frame = win::testing::Framebuffer(h, &width, &height, &stride);
        ASSERT_NE(nullptr, frame);
        // Given in dialog units and turned into pixels by MapDialogRect, so the strips follow the
        // dialog's font.
        RECT free{0, 0, 7, 6};
        MapDialogRect(h, &free);
        // The masks drop the top byte, which is no part of the colour. The corner where the strips
        // meet is counted twice, which does not matter when the sum must be 0.
        int mismatches = 0;
        for (int y = 0; y < free.bottom; ++y)
            for (int x = 0; x < width; ++x)
                mismatches += (frame[y * stride + x] & 0xFFFFFF) != (tile.At(x, y) & 0xFFFFFF);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < free.right; ++x)
                mismatches += (frame[y * stride + x] & 0xFFFFFF) != (tile.At(x, y) & 0xFFFFFF);
        EXPECT_EQ(0, mismatches);
        win::testing::PressKey(h, VK_ESCAPE);
    });
}

TEST_F(AppTest, WithoutTheTileTheDialogFallsBackToThePlainErase) {
    // Registered data must outlive the program, hence static.
    static const Tile tile = LoadTile();
    win::resources::UnregisterBitmap(IDB_BACKGROUND);
    RunDialog([&](ConverterDialog& dlg) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // COLORREF keeps red in the lowest byte and the frame keeps it in the third, so RGB(1, 2,
        // 3), stored as 0x030201, becomes 0x010203.
        const DWORD facePixel = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
        EXPECT_EQ(facePixel, win::testing::PixelAt(dlg.GetSafeHwnd(), 1, 1) & 0xFFFFFF);
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
    win::resources::RegisterBitmap(IDB_BACKGROUND, tile.width, tile.height, tile.pixels.data());
}
