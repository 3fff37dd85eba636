// CRect's set operations and the packed points of mouse messages, where an
// empty rectangle or a negative coordinate is easy to get wrong.
#include <gtest/gtest.h>

#include "platform/afx/Geometry.h"

namespace {

TEST(GeometryTest, IntersectAndUnionTreatEmptyRectanglesAsWindowsDoes) {
    struct Case {
        const char* what;
        CRect a, b;
        BOOL intersects;
        CRect intersection;
        BOOL unionHasArea;
        CRect unionRect;
    };
    // Right and bottom edges are exclusive, so rectangles that meet at x = 10 share no area. A
    // union ignores an empty operand: {50, 50, 50, 60} has no width and does not stretch the
    // result.
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 20, 20}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},
        {"one empty", {0, 0, 10, 10}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}},
        {"both empty", {3, 3, 3, 3}, {7, 7, 2, 2}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts with values no case expects, so a call that leaves the result unwritten is
        // noticed.
        CRect got(99, 99, 99, 99);
        EXPECT_EQ(got.IntersectRect(&c.a, &c.b), c.intersects) << c.what;
        EXPECT_EQ(got, c.intersection) << c.what;
        EXPECT_EQ(got.UnionRect(&c.a, &c.b), c.unionHasArea) << c.what;
        EXPECT_EQ(got, c.unionRect) << c.what;
    }
}

TEST(GeometryTest, EdgesAndNormalizing) {
    // Left 10 lies beyond right 0, and top 20 beyond bottom 5; normalizing swaps each pair.
    CRect r(10, 20, 0, 5);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_TRUE(r.PtInRect(CPoint(0, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5))) << "the right edge is outside";
    EXPECT_FALSE(r.PtInRect(CPoint(0, 20))) << "the bottom edge is outside";
    r.DeflateRect(1, 2);
    EXPECT_EQ(r, CRect(1, 7, 9, 18));
    // (1 + 9) / 2 = 5, and (7 + 18) / 2 = 12.5 is cut to 12.
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
}

TEST(GeometryTest, PointFromAMouseMessageKeepsNegativeCoordinates) {
    // As a WORD, -3 is 0xFFFD; read back unsigned it would be 65533.
    const CPoint pt(MAKELPARAM(static_cast<WORD>(-3), static_cast<WORD>(40)));
    EXPECT_EQ(pt.x, -3);
    EXPECT_EQ(pt.y, 40);
}

}  // namespace
