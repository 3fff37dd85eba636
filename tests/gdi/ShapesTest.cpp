#include <gtest/gtest.h>

#include <vector>

#include "Canvas.h"

using namespace gdi_test;

namespace {

TEST(Shapes, FrameRectPaintsOnlyTheOutermostPixels) {
    Canvas canvas(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{2, 2, 7, 6};
    FrameRect(canvas.Dc(), &r, red);
    // The frame's corners are inside the rectangle (right and bottom exclusive).
    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.At(6, 5), kRed);
    // The interior and the pixels past right/bottom are untouched.
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    EXPECT_EQ(canvas.At(7, 5), kWhite);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    EXPECT_EQ(canvas.CountOf(kRed), 2 * 5 + 2 * 2);
    DeleteObject(red);
}

TEST(Shapes, Draw3dRectGivesTheCornersToTheBottomRightColour) {
    Canvas canvas(10, 10);
    RECT r{1, 1, 8, 8};
    Draw3dRect(canvas.Dc(), &r, kRed, kBlue);
    // Top and left edges are red.
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(4, 1), kRed);
    EXPECT_EQ(canvas.At(1, 4), kRed);
    // Bottom and right are blue, including the top-right and bottom-left corners.
    EXPECT_EQ(canvas.At(7, 1), kBlue);
    EXPECT_EQ(canvas.At(1, 7), kBlue);
    EXPECT_EQ(canvas.At(7, 7), kBlue);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas canvas(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.Dc(), red);
    Rectangle(canvas.Dc(), 1, 1, 6, 6);
    // The outline is the black pen, the inside the red brush, right/bottom exclusive.
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    EXPECT_EQ(canvas.At(3, 3), kRed);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    SelectObject(canvas.Dc(), old);
    DeleteObject(red);
}

TEST(Shapes, EdgeRaisedUsesTheClassicColoursAndAdjusts) {
    Canvas canvas(12, 12);
    RECT r{0, 0, 10, 10};
    DrawEdge(canvas.Dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // Outer ring: light at the top-left, dark shadow at the bottom-right.
    EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(9, 9), GetSysColor(COLOR_3DDKSHADOW));
    // Inner ring: highlight at the top-left, shadow at the bottom-right.
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(8, 8), GetSysColor(COLOR_BTNSHADOW));
    // The middle is the button face and the rectangle shrank by both rings.
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
    // Nothing outside the rectangle changed.
    EXPECT_EQ(canvas.At(10, 10), kWhite);
}

TEST(Shapes, EdgeSunkenOnOneSideOnly) {
    Canvas canvas(10, 10);
    RECT r{0, 0, 10, 10};
    DrawEdge(canvas.Dc(), &r, EDGE_SUNKEN, BF_BOTTOM);
    // Only the bottom rows change: outer highlight, inner light.
    EXPECT_EQ(canvas.At(5, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(5, 8), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(9, 5), kWhite);
}

TEST(Shapes, FocusRectDrawnTwiceRestoresEveryPixel) {
    Canvas canvas(12, 12, RGB(10, 200, 30));
    RECT stripe{0, 0, 12, 3};
    FillSolidRect(canvas.Dc(), &stripe, kBlue);
    std::vector<COLORREF> before;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) before.push_back(canvas.At(x, y));
    RECT r{1, 1, 10, 9};
    DrawFocusRect(canvas.Dc(), &r);
    // Once: every other pixel of the outline is inverted, starting at the corner.
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(2, 1), kBlue);
    EXPECT_EQ(canvas.At(3, 1), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(10, 200, 30));
    DrawFocusRect(canvas.Dc(), &r);
    // Twice: the picture is exactly as before.
    std::vector<COLORREF> after;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) after.push_back(canvas.At(x, y));
    EXPECT_EQ(before, after);
}

TEST(Shapes, CheckBoxFrameControlDrawsATickOnlyWhenChecked) {
    Canvas unchecked(13, 13);
    Canvas checked(13, 13);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(unchecked.Dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK);
    DrawFrameControl(checked.Dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // Both have the sunken frame (shadow at the top-left) and a white inside.
    EXPECT_EQ(unchecked.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(unchecked.At(6, 6), kWhite);
    // The checked one has window-text ink inside; the unchecked one has none.
    int ink = 0;
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x) {
            EXPECT_NE(unchecked.At(x, y), kBlack);
            ink += checked.At(x, y) == kBlack;
        }
    EXPECT_EQ(ink, 21);
}

TEST(Shapes, ComboArrowIsCentredAndGreyedWhenInactive) {
    Canvas active(17, 17);
    Canvas inactive(17, 17);
    RECT r{0, 0, 17, 17};
    DrawFrameControl(active.Dc(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    DrawFrameControl(inactive.Dc(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
    // The arrow is 7 pixels wide and 4 rows tall, its tip on the centre column.
    EXPECT_EQ(active.At(5, 6), kBlack);
    EXPECT_EQ(active.At(11, 6), kBlack);
    EXPECT_EQ(active.At(8, 9), kBlack);
    EXPECT_EQ(active.At(7, 9), GetSysColor(COLOR_BTNFACE));
    // Inactive, the same arrow is shadow grey (over its highlight copy) and no longer black.
    EXPECT_EQ(inactive.At(8, 8), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(inactive.At(9, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(inactive.CountOf(kBlack), active.CountOf(kBlack) - 16);
}

}  // namespace
