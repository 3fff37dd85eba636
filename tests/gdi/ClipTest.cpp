#include <gtest/gtest.h>

#include <vector>

#include "Canvas.h"

using namespace gdi_test;

namespace {

TEST(Clipping, ExcludedRectangleKeepsItsPixels) {
    Canvas canvas(10, 10);
    SetViewportOrgEx(canvas.Dc(), 1, 1, nullptr);
    ExcludeClipRect(canvas.Dc(), 2, 2, 4, 4);  // device (3,3)-(5,5)
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{-1, -1, 9, 9};
    FillRect(canvas.Dc(), &all, red);
    // The excluded square, converted by the origin, stays white; its neighbours are red.
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.At(5, 5), kRed);
    // SelectClipRgn(null) brings the whole bitmap back.
    SelectClipRgn(canvas.Dc(), nullptr);
    FillRect(canvas.Dc(), &all, red);
    EXPECT_EQ(canvas.At(3, 3), kRed);
    DeleteObject(red);
}

TEST(Clipping, IntersectClipRectAndSaveRestore) {
    Canvas canvas(10, 10);
    int saved = SaveDC(canvas.Dc());
    IntersectClipRect(canvas.Dc(), 2, 2, 5, 5);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 2, 5, 5}));
    EXPECT_FALSE(PtVisible(canvas.Dc(), 5, 5));
    RestoreDC(canvas.Dc(), saved);
    // After RestoreDC the clip is the whole bitmap again.
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
}

struct WindowFixture : ::testing::Test {
    std::vector<DWORD> pixels = std::vector<DWORD>(20 * 10, 0xFFFFFF);
    win::gdi::PixelTarget target{pixels.data(), 20, 10, 20};
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y * 20 + x)]; }
};

TEST_F(WindowFixture, WindowDcNeverDrawsOutsideItsVisibleRegionAndReportsWhatChanged) {
    // A child at (5,2) whose right part (device x >= 12) is covered by a sibling.
    win::Region visible(RECT{5, 2, 12, 8});
    HDC dc = win::gdi::CreateWindowDC(target, POINT{5, 2}, visible, nullptr);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT client{0, 0, 10, 6};
    FillRect(dc, &client, red);
    // Inside the visible area the fill lands; beyond it nothing changes.
    EXPECT_EQ(At(5, 2), 0xFF0000u);
    EXPECT_EQ(At(11, 7), 0xFF0000u);
    EXPECT_EQ(At(12, 2), 0xFFFFFFu);
    EXPECT_EQ(At(4, 2), 0xFFFFFFu);
    // Only the changed device pixels are reported dirty.
    EXPECT_EQ(win::gdi::DirtyBounds(dc), (RECT{5, 2, 12, 8}));
    EXPECT_EQ(win::gdi::OwnerOfDC(dc), nullptr);
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(Blits, CopyAtTheBottomRightEdgeIsClipped) {
    Canvas source(6, 6, kRed);
    Canvas dest(8, 8);
    EXPECT_TRUE(BitBlt(dest.Dc(), 5, 5, 6, 6, source.Dc(), 0, 0, SRCCOPY));
    // The part that fits is copied; everything else keeps its colour.
    EXPECT_EQ(dest.At(5, 5), kRed);
    EXPECT_EQ(dest.At(7, 7), kRed);
    EXPECT_EQ(dest.At(4, 4), kWhite);
    EXPECT_EQ(dest.CountOf(kRed), 9);
}

TEST(Blits, SourceOutsideItsBitmapIsNotRead) {
    Canvas source(4, 4, kRed);
    Canvas dest(8, 8);
    BitBlt(dest.Dc(), 0, 0, 8, 8, source.Dc(), -2, -2, SRCCOPY);
    // Only the 4 x 4 pixels that exist in the source arrive, at (2,2)-(6,6).
    EXPECT_EQ(dest.At(2, 2), kRed);
    EXPECT_EQ(dest.At(5, 5), kRed);
    EXPECT_EQ(dest.At(1, 1), kWhite);
    EXPECT_EQ(dest.At(6, 6), kWhite);
    EXPECT_EQ(dest.CountOf(kRed), 16);
}

TEST(Blits, RasterOperations) {
    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    // Destination is (0x0F,0xF0,0x33), source (0xFF,0x00,0x0F).
    const Case cases[] = {
        {SRCCOPY, RGB(0xFF, 0x00, 0x0F)},
        {SRCPAINT, RGB(0xFF, 0xF0, 0x3F)},
        {SRCAND, RGB(0x0F, 0x00, 0x03)},
        {SRCINVERT, RGB(0xF0, 0xF0, 0x3C)},
        {DSTINVERT, RGB(0xF0, 0x0F, 0xCC)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    Canvas source(2, 2, RGB(0xFF, 0x00, 0x0F));
    for (const Case& c : cases) {
        Canvas dest(2, 2, RGB(0x0F, 0xF0, 0x33));
        EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, c.rop));
        EXPECT_EQ(dest.At(1, 1), c.expected) << "rop " << std::hex << c.rop;
    }
}

TEST(Blits, StretchDoublesEachPixel) {
    DWORD two[] = {0xFF0000, 0x0000FF};
    HBITMAP bitmap = CreateBitmap32(2, 1, two);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bitmap);
    Canvas dest(4, 2);
    StretchBlt(dest.Dc(), 0, 0, 4, 2, src, 0, 0, 2, 1, SRCCOPY);
    // Each source pixel covers a 2 x 2 block.
    EXPECT_EQ(dest.At(1, 1), kRed);
    EXPECT_EQ(dest.At(2, 0), kBlue);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
}

TEST(Blits, PatternBrushTilesFromTheOrigin) {
    DWORD checker[] = {0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000};
    HBITMAP bitmap = CreateBitmap32(2, 2, checker);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);  // the brush keeps its own copy
    Canvas canvas(6, 6);
    SetViewportOrgEx(canvas.Dc(), 1, 0, nullptr);
    RECT r{0, 0, 4, 4};
    FillRect(canvas.Dc(), &r, brush);
    // The pattern's red corner falls on the origin (device x = 1), then repeats every 2 pixels.
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kWhite);
    EXPECT_EQ(canvas.At(3, 2), kRed);
    EXPECT_EQ(canvas.At(2, 1), kRed);
    DeleteObject(brush);
}

}  // namespace
