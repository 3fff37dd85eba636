#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Canvas.h"

using namespace gdi_test;

namespace {

struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    POINT drawn;     // a pixel the line covers
    POINT notDrawn;  // the end point, left out
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, StartIsDrawnAndEndIsNot) {
    const LineCase& c = GetParam();
    Canvas canvas(12, 12);
    MoveToEx(canvas.Dc(), c.from.x, c.from.y, nullptr);
    LineTo(canvas.Dc(), c.to.x, c.to.y);
    // The start pixel and the pixel before the end are black; the end pixel stays white.
    EXPECT_EQ(canvas.At(c.from.x, c.from.y), kBlack);
    EXPECT_EQ(canvas.At(c.drawn.x, c.drawn.y), kBlack);
    EXPECT_EQ(canvas.At(c.notDrawn.x, c.notDrawn.y), kWhite);
    // A one-pixel line from a to b covers exactly max(|dx|, |dy|) pixels.
    int expected = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
    EXPECT_EQ(canvas.CountOf(kBlack), expected);
}

INSTANTIATE_TEST_SUITE_P(Directions, LineEnds,
                         ::testing::Values(LineCase{"Horizontal", {1, 2}, {8, 2}, {7, 2}, {8, 2}},
                                           LineCase{"Leftward", {8, 2}, {1, 2}, {2, 2}, {1, 2}},
                                           LineCase{"Vertical", {3, 1}, {3, 9}, {3, 8}, {3, 9}},
                                           LineCase{"Diagonal", {1, 1}, {6, 6}, {5, 5}, {6, 6}},
                                           LineCase{"Shallow", {0, 0}, {10, 3}, {9, 3}, {10, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lines, PolylineDrawsEachJointOnceAndLeavesTheLastPointOut) {
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
    HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    SetBkColor(canvas.Dc(), kBlack);
    RECT all{0, 0, 10, 10};
    FillSolidRect(canvas.Dc(), &all, kBlack);
    // A closed square of side 6 covers 4 * 6 pixels when no joint is missed.
    POINT square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}};
    Polyline(canvas.Dc(), square, 5);
    EXPECT_EQ(canvas.CountOf(kWhite), 24);
    // The corner joints are white; the point just inside is not.
    EXPECT_EQ(canvas.At(8, 2), kWhite);
    EXPECT_EQ(canvas.At(2, 8), kWhite);
    EXPECT_EQ(canvas.At(3, 3), kBlack);
    SelectObject(canvas.Dc(), old);
    DeleteObject(pen);
}

TEST(Lines, ViewportOriginShiftsLines) {
    Canvas canvas(10, 10);
    SetViewportOrgEx(canvas.Dc(), 3, 4, nullptr);
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 2, 0);
    // Logical (0,0)-(2,0) lands on device (3,4) and (4,4).
    EXPECT_EQ(canvas.At(3, 4), kBlack);
    EXPECT_EQ(canvas.At(4, 4), kBlack);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

}  // namespace
