// CDC over a memory bitmap: drawing lands in the bitmap's pixels, and
// SelectObject hands back what was selected before as a wrapper of its kind.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"

namespace {

class CDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap32(16, 8));
        originalBitmap = dc.SelectObject(&bitmap);
        ASSERT_NE(originalBitmap, nullptr);
        // The handle is kept beside the wrapper because a test may release the temporary wrappers,
        // after which originalBitmap must not be used. TearDown looks up a fresh wrapper from the
        // handle.
        originalBitmapHandle = originalBitmap->m_hObject;
    }
    void TearDown() override {
        // The DC's own 1 x 1 bitmap goes back in before the DC is deleted.
        dc.SelectObject(CBitmap::FromHandle(originalBitmapHandle));
        AfxReleaseTemporaryObjects();
    }

    // Rows lie one after another, so (3, 2) is at index 2 * 16 + 3 = 35; x and y must lie inside
    // the bitmap. Values read as 0x00RRGGBB, while RGB() puts red in the lowest byte.
    DWORD Pixel(int x, int y) {
        int width = 0, height = 0;
        DWORD* pixels = GetBitmapPixels(bitmap.m_hObject, &width, &height);
        return pixels[y * width + x];
    }

    // Members are destroyed in reverse order, bitmap before dc, so the bitmap has to be deselected
    // in TearDown while both still exist.
    CDC dc;
    CBitmap bitmap;
    CBitmap* originalBitmap = nullptr;
    HBITMAP originalBitmapHandle = nullptr;
};

TEST_F(CDCTest, FillSolidRectPaintsExactlyTheRectangleInTheSelectedBitmap) {
    dc.FillSolidRect(CRect(2, 1, 6, 4), RGB(255, 0, 0));
    // This overload takes a position and a size, not edges: x = 10 with width 2 ends before column
    // 12.
    dc.FillSolidRect(10, 0, 2, 2, RGB(0, 0, 255));
    // Red fills columns 2..5 of rows 1..3, blue columns 10..11 of rows 0..1.
    EXPECT_EQ(Pixel(2, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(5, 3), 0xFF0000u);
    EXPECT_NE(Pixel(6, 3), 0xFF0000u) << "the right edge is outside";
    EXPECT_NE(Pixel(2, 4), 0xFF0000u) << "the bottom edge is outside";
    EXPECT_EQ(Pixel(11, 1), 0x0000FFu);
    EXPECT_NE(Pixel(12, 1), 0x0000FFu);
    // GetPixel answers in RGB() order, unlike the raw pixel.
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(255, 0, 0));
}

TEST_F(CDCTest, SelectObjectReturnsThePreviousObjectAsItsOwnerOrATemporaryOfTheSameKind) {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* original = dc.SelectObject(&red);
    ASSERT_NE(original, nullptr) << "the DC's default pen comes back as a temporary wrapper";
    EXPECT_NE(original, &red);
    EXPECT_EQ(dc.SelectObject(&blue), &red) << "an object that owns the handle is returned itself";
    EXPECT_EQ(dc.SelectObject(original), &blue);
    EXPECT_EQ(dc.GetCurrentPen(), original);

    CBrush brush(RGB(0, 255, 0));
    CBrush* previousBrush = dc.SelectObject(&brush);
    EXPECT_EQ(dc.SelectObject(previousBrush), &brush);
    EXPECT_EQ(dc.SelectObject(originalBitmap), &bitmap);
    // The original bitmap's handle still maps to the temporary wrapper made in SetUp, since
    // nothing has released it, so the same pointer comes back.
    EXPECT_EQ(dc.SelectObject(&bitmap), originalBitmap);
}

TEST_F(CDCTest, ReleasingTemporaryWrappersLeavesTheirObjectsAlive) {
    HBRUSH handle = CreateSolidBrush(RGB(1, 2, 3));
    CBrush* wrapper = CBrush::FromHandle(handle);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CBrush::FromHandle(handle), wrapper);
    AfxReleaseTemporaryObjects();
    // The old wrapper is gone after the release, so the brush is looked up again from its handle.
    dc.FillRect(CRect(0, 0, 1, 1), CBrush::FromHandle(handle));
    EXPECT_EQ(Pixel(0, 0), 0x010203u) << "the brush survived its temporary wrapper";
    EXPECT_TRUE(DeleteObject(handle));
}

TEST_F(CDCTest, DeletingTheOwnerFreesTheObjectAndDetachKeepsIt) {
    HGDIOBJ kept = nullptr;
    {
        CBrush brush(RGB(9, 9, 9));
        kept = brush.Detach();
    }
    EXPECT_TRUE(DeleteObject(kept)) << "a detached handle is the caller's to delete";
    HGDIOBJ owned = nullptr;
    {
        CBrush brush(RGB(9, 9, 9));
        // This copies only the handle's value; brush still owns the object and deletes it at the
        // end of the block.
        owned = brush.m_hObject;
    }
    EXPECT_FALSE(DeleteObject(owned)) << "the owner deleted its brush";
}

}  // namespace
