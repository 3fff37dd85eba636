/*
 * Exercises the object side of GDI: handle lifetime, regions, rectangle arithmetic, icons and a
 * PNG round trip. The drawing tests paint on a small Canvas, white unless another colour is given,
 * and read single pixels back to see what a call did. Other tests check return values and reported
 * sizes directly. The tests share no fixture, so each one creates the objects it needs. Several
 * keep using a handle after deleting it, because the refusal is what they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Canvas.h"
#include "platform/win/gdi/PngWriter.h"

using namespace gdi_test;

namespace {

TEST(Handles, DeletedAndForeignHandlesAreRefused) {
    Canvas canvas(4, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    // Asserted rather than expected, because every later check on this brush assumes that it is
    // really gone.
    ASSERT_TRUE(DeleteObject(red));
    RECT all{0, 0, 4, 4};
    // A deleted brush paints nothing, and deleting it again fails.
    EXPECT_EQ(FillRect(canvas.Dc(), &all, red), 0);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(SelectObject(canvas.Dc(), red), nullptr);
    // A DC handle is not a GDI object, nor an icon handle, and the reverse.
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(canvas.Dc())));
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(canvas.Dc())));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(canvas.Bitmap())));
    EXPECT_EQ(GetBitmapPixels(reinterpret_cast<HBITMAP>(canvas.Dc()), nullptr, nullptr), nullptr);
    // A deleted DC is refused too.
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(Handles, StockObjectsAndSystemBrushesSurviveDeleteObject) {
    Canvas canvas(4, 4);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // The results of both deletions are left unchecked; what counts is that the handles still work
    // afterwards.
    DeleteObject(black);
    DeleteObject(face);
    // The two halves do not overlap, so (0,0) can only show the stock brush and (3,3) only the
    // system brush.
    RECT left{0, 0, 2, 4};
    RECT right{2, 0, 4, 4};
    // Both still paint, and are the same shared handles.
    EXPECT_EQ(FillRect(canvas.Dc(), &left, black), 1);
    EXPECT_EQ(FillRect(canvas.Dc(), &right, face), 1);
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(3, 3), RGB(192, 192, 192));
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
}

TEST(Handles, ObjectDeletedWhileSelectedStillDrawsUntilDeselected) {
    Canvas canvas(6, 6);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    DeleteObject(pen);
    // LineTo leaves out its end point, so this draws pixels 0 to 2 of row 0, and (1,0) lies well
    // inside the line.
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 3, 0);
    // The DC keeps its pen alive; the handle itself is gone.
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen));
    // Putting the old pen back ends the DC's hold on the deleted one before the canvas goes away.
    SelectObject(canvas.Dc(), old);
}

TEST(Handles, NewMemoryDcHasAOneByOneBitmapAndBitmapInfoIsReported) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP info;
    // GetObjectA returns the number of bytes stored, so this also proves that the whole structure
    // was filled before its fields are read.
    ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    // Seven by three makes 21 pixels, so index 20 in the check for black is the very last one.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 3);
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // A new compatible bitmap is black.
    EXPECT_EQ(GetBitmapPixels(bitmap, nullptr, nullptr)[20], 0u);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(Regions, Combinations) {
    struct Case {
        int mode;
        int type;
        RECT box;
        POINT inside;
        // For the three complex results this point lies within the bounding box but not in the
        // region, so a test against the box alone would fail. For RGN_OR, (5,1) is inside
        // (0,0)-(6,6) yet in neither square.
        POINT outside;
    };
    // a = (0,0)-(4,4), b = (2,2)-(6,6)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {3, 3}, {1, 1}},   {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {5, 1}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {1, 3}, {3, 3}}, {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {3, 3}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {0, 0}, {4, 4}},
    };
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(2, 2, 6, 6);
    for (const Case& c : cases) {
        // CombineRgn writes into an existing region, so an empty one is made for each mode.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << "mode " << c.mode;
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box) << "mode " << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << "mode " << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << "mode " << c.mode;
        DeleteObject(out);
    }
    // Disjoint regions intersect to nothing; the result may be one of the operands.
    HRGN far = CreateRectRgn(10, 10, 12, 12);
    // From here on a is empty, since it was the destination as well as a source.
    EXPECT_EQ(CombineRgn(a, a, far, RGN_AND), NULLREGION);
    // Every mode but RGN_COPY needs two source regions, so a null second one is an error.
    EXPECT_EQ(CombineRgn(a, b, nullptr, RGN_AND), ERROR);
    DeleteObject(far);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Regions, SelectedClipRegionIsCopiedAndOffsetByTheOrigin) {
    Canvas canvas(8, 8);
    SetViewportOrgEx(canvas.Dc(), 2, 2, nullptr);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectClipRgn(canvas.Dc(), region), SIMPLEREGION);
    DeleteObject(region);  // the DC holds its own copy
    HBRUSH red = CreateSolidBrush(kRed);
    // With the origin at (2,2) this covers device (0,0)-(8,8), the whole canvas, so only the clip
    // region limits the fill to 2 x 2 = 4 pixels.
    RECT all{-2, -2, 6, 6};
    FillRect(canvas.Dc(), &all, red);
    // Only device (2,2)-(4,4) changed.
    EXPECT_EQ(canvas.CountOf(kRed), 4);
    EXPECT_EQ(canvas.At(3, 3), kRed);
    DeleteObject(red);
}

TEST(Rects, WindowsSemantics) {
    RECT a{0, 0, 4, 4};
    RECT b{5, 5, 8, 8};
    // Starts with non-zero values so that the zeros expected below must have been written by
    // IntersectRect.
    RECT out{1, 2, 3, 4};
    // Disjoint rectangles intersect to the empty (0,0,0,0) rectangle and FALSE.
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, RECT{});
    // The union ignores an empty operand.
    RECT empty{3, 3, 3, 9};
    // Zero width alone makes the operand empty, although it is 6 high. If it counted, the bottom
    // of the union would grow from 4 to 9.
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_EQ(out, a);
    // Right and bottom are outside.
    EXPECT_TRUE(PtInRect(&a, POINT{0, 3}));
    EXPECT_FALSE(PtInRect(&a, POINT{4, 0}));
    EXPECT_TRUE(IsRectEmpty(&empty));
}

TEST(Icons, DrawnBlendedNearestImageAndDisabledEmboss) {
    // Opaque green here and red in the large image, so a drawn pixel tells which of the two was
    // used.
    std::vector<DWORD> small(16 * 16, 0xFF00FF00);
    std::vector<DWORD> large(32 * 32, 0x80FF0000);  // half-transparent red
    large[0] = 0x00000000;                          // one fully transparent pixel
    IconImage images[] = {{16, 16, small.data()}, {32, 32, large.data()}};
    HICON icon = CreateIconFromImages(images, 2, false, 0, 0);
    small.assign(small.size(), 0);  // the icon holds its own copy
    SIZE size;
    ASSERT_TRUE(GetIconSize(icon, &size, nullptr));
    EXPECT_EQ(size, (SIZE{32, 32}));
    // 18 is 2 away from 16 but 14 away from 32, so the small image is the nearest.
    EXPECT_EQ(GetIconImage(icon, 18, 18)->width, 16);

    Canvas canvas(40, 40);
    // Alpha 0x80 is 128 of 255, which leaves 127 of the white in green and blue, while red stays
    // at 255.
    DrawIcon(canvas.Dc(), 0, 0, icon);
    // Half-transparent red over white is pink; the transparent pixel stays white.
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 127, 127));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    // Drawn over the red icon at 16 x 16. Pure green at the last pixel shows that the small image
    // was taken, not the large one scaled down.
    DrawIconEx(canvas.Dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.At(15, 15), RGB(0, 255, 0));

    // On blue, an untouched pixel cannot be mistaken for shadow or highlight.
    Canvas disabled(20, 20, kBlue);
    std::vector<DWORD> pixels(16 * 16, 0xFF000000);
    IconImage square{16, 16, pixels.data()};
    HICON solid = CreateIconFromImages(&square, 1, false, 0, 0);
    // The shadow covers 2 to 17 both ways and the highlight 3 to 18. The shadow has to end up on
    // top, or (17,17) would show the highlight. (18,2) is in the highlight's last column but one
    // row above its top, so it stays blue.
    DrawStateA(disabled.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(solid), 0, 2, 2, 16, 16,
               DST_ICON | DSS_DISABLED);
    // Shadow covers the icon's place; the highlight shows on the extra row and column at +1,+1.
    EXPECT_EQ(disabled.At(2, 2), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(disabled.At(17, 17), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(disabled.At(18, 18), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(disabled.At(18, 2), kBlue);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(DestroyIcon(solid));
    EXPECT_FALSE(DrawIcon(canvas.Dc(), 0, 0, icon));
}

TEST(Icons, DrawStateShowsAnIconAtItsOwnSizeAndTheExtentOnlyClipsIt) {
    std::vector<DWORD> pixels(8 * 8, 0xFF000000);
    IconImage square{8, 8, pixels.data()};
    HICON icon = CreateIconFromImages(&square, 1, false, 0, 0);
    // The 8 x 8 icon is drawn at (2,2) and so ends at 10. A larger extent does not stretch it, a
    // zero extent does not clip it, and 4 x 6 cuts it off at 2 + 4 = 6 and 2 + 6 = 8.
    const struct {
        int cx, cy;         // the extent given
        int right, bottom;  // where the black ends
    } cases[] = {{20, 20, 10, 10}, {0, 0, 10, 10}, {4, 6, 6, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "extent " << c.cx << " x " << c.cy);
        Canvas canvas(20, 20);
        DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 2, 2, c.cx, c.cy, DST_ICON);
        // The ends are exclusive: this is the last black pixel, and its neighbours to the right
        // and below must still be white.
        EXPECT_EQ(canvas.At(c.right - 1, c.bottom - 1), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(c.right, c.bottom - 1), kWhite);
        EXPECT_EQ(canvas.At(c.right - 1, c.bottom), kWhite);
    }
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, IconInfoGivesTheCentreOfAnIconAndTheHotSpotOfACursor) {
    std::vector<DWORD> pixels(32 * 32, 0xFF000000);
    pixels[0] = 0;  // transparent: white in the mask
    IconImage image{32, 32, pixels.data()};
    // Both rounds pass the hot spot (5,0). An icon ignores it and reports its centre, 32 / 2 = 16,
    // while a cursor gives it back.
    const struct {
        bool cursor;
        DWORD x, y;
    } cases[] = {{false, 16, 16}, {true, 5, 0}};
    for (const auto& c : cases) {
        HICON icon = CreateIconFromImages(&image, 1, c.cursor, 5, 0);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_EQ(c.cursor ? FALSE : TRUE, info.fIcon);
        EXPECT_EQ(c.x, info.xHotspot);
        EXPECT_EQ(c.y, info.yHotspot);
        // The top byte is masked off, so only the colour counts: white where the image is
        // transparent, black where it is opaque.
        EXPECT_EQ(0xFFFFFFu, GetBitmapPixels(info.hbmMask, nullptr, nullptr)[0] & 0xFFFFFF);
        EXPECT_EQ(0u, GetBitmapPixels(info.hbmMask, nullptr, nullptr)[1] & 0xFFFFFF);
        // GetIconInfo hands out bitmaps that the caller owns, so both must be deleted here, apart
        // from the icon itself.
        EXPECT_TRUE(DeleteObject(info.hbmMask));
        EXPECT_TRUE(DeleteObject(info.hbmColor));
        EXPECT_TRUE(DestroyCursor(icon));
        EXPECT_FALSE(GetIconInfo(icon, &info)) << "a destroyed icon has no information";
    }
}

TEST(Png, WrittenPixelsReadBackTheSame) {
    // Six pixels for 3 x 2, with the top byte zero. 0x123456 differs in every channel, so swapped
    // channels would show up.
    std::vector<DWORD> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    std::string path = (std::filesystem::temp_directory_path() / "tonecast_gdi_png_test.png").string();
    ASSERT_TRUE(win::gdi::WritePng(path, pixels.data(), 3, 2, 3));
    std::vector<DWORD> read;
    int width = 0, height = 0;
    ASSERT_TRUE(win::gdi::ReadPng(path, read, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(read, pixels);
    std::filesystem::remove(path);
    // With the file removed, the same read must now report failure.
    EXPECT_FALSE(win::gdi::ReadPng(path, read, width, height));
}

}  // namespace
