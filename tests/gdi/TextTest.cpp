#include <gtest/gtest.h>

#include <cstring>

#include "Canvas.h"

using namespace gdi_test;

namespace {

HFONT MakeFont(int height, LONG weight = FW_NORMAL, bool underline = false) {
    return CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
}

// A canvas with a 12-pixel font selected and black text drawn transparently.
struct TextCanvas : Canvas {
    explicit TextCanvas(int width, int height, HFONT font = nullptr) : Canvas(width, height), font(font) {
        if (!font) this->font = owned = MakeFont(-12);
        old = SelectObject(Dc(), this->font);
        SetBkMode(Dc(), TRANSPARENT);
    }
    ~TextCanvas() {
        SelectObject(Dc(), old);
        if (owned) DeleteObject(owned);
    }
    HFONT font = nullptr;
    HFONT owned = nullptr;
    HGDIOBJ old = nullptr;
};

void ExpectNear(const RECT& actual, const RECT& expected) {
    EXPECT_NEAR(actual.left, expected.left, 1);
    EXPECT_NEAR(actual.top, expected.top, 1);
    EXPECT_NEAR(actual.right, expected.right, 1);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1);
}

TEST(Text, SingleLineCentredBothWays) {
    TextCanvas reference(120, 40);
    TextOutA(reference.Dc(), 0, 0, "Convert", -1);
    RECT inkAtOrigin = reference.InkBounds(kWhite);
    SIZE extent;
    GetTextExtentPoint32A(reference.Dc(), "Convert", -1, &extent);

    TextCanvas canvas(120, 40);
    RECT box{10, 4, 110, 36};
    DrawTextA(canvas.Dc(), "Convert", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The ink moves by exactly the centring offsets of the text's extent.
    int dx = box.left + (100 - extent.cx) / 2;
    int dy = box.top + (32 - extent.cy) / 2;
    ExpectNear(canvas.InkBounds(kWhite),
               RECT{inkAtOrigin.left + dx, inkAtOrigin.top + dy, inkAtOrigin.right + dx, inkAtOrigin.bottom + dy});
}

TEST(Text, ExtentMatchesWhatTextOutDraws) {
    TextCanvas canvas(200, 30);
    SIZE extent;
    GetTextExtentPoint32A(canvas.Dc(), "Wave file", -1, &extent);
    TEXTMETRICA tm;
    GetTextMetricsA(canvas.Dc(), &tm);
    TextOutA(canvas.Dc(), 5, 5, "Wave file", -1);
    RECT ink = canvas.InkBounds(kWhite);
    // The ink lies within the extent's box (one pixel of overhang allowed) and fills most of it.
    EXPECT_GE(ink.left, 5 - 1);
    EXPECT_LE(ink.right, 5 + extent.cx + 1);
    EXPECT_GT(ink.right - ink.left, extent.cx - 4);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + extent.cy);
    EXPECT_EQ(extent.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
}

TEST(Text, OpaqueModeFillsTheExtentWithTheBackgroundColour) {
    TextCanvas canvas(80, 30);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), kBlue);
    SIZE extent;
    GetTextExtentPoint32A(canvas.Dc(), "ab", 2, &extent);
    TextOutA(canvas.Dc(), 2, 3, "ab", 2);
    // The box is exactly the extent at (2,3).
    EXPECT_EQ(canvas.At(2, 3), kBlue);
    EXPECT_EQ(canvas.At(2 + extent.cx - 1, 3 + extent.cy - 1), kBlue);
    EXPECT_EQ(canvas.At(2 + extent.cx, 3), kWhite);
    EXPECT_EQ(canvas.At(2, 3 + extent.cy), kWhite);
}

TEST(Text, CellHeightAndCharacterHeight) {
    struct Case {
        int lfHeight;
        int expectedCell;  // 0: only ascent + descent is checked
    };
    for (Case c : {Case{13, 13}, Case{20, 20}, Case{0, 13}, Case{PointsToPixelHeight(8), 0}}) {
        TextCanvas canvas(4, 4, MakeFont(c.lfHeight));
        TEXTMETRICA tm;
        GetTextMetricsA(canvas.Dc(), &tm);
        // A positive height is the cell; zero is the 13-pixel default; negative is the em.
        if (c.expectedCell)
            EXPECT_EQ(tm.tmHeight, c.expectedCell) << "lfHeight " << c.lfHeight;
        else
            EXPECT_GT(tm.tmHeight, -c.lfHeight) << "lfHeight " << c.lfHeight;
        DeleteObject(canvas.font);
    }
    EXPECT_EQ(PointsToPixelHeight(8), -11);
    EXPECT_EQ(PointsToPixelHeight(9), -12);
}

TEST(Text, BoldIsWiderThanNormal) {
    TextCanvas normal(4, 4, MakeFont(-12));
    TextCanvas bold(4, 4, MakeFont(-12, FW_BOLD));
    SIZE a, b;
    GetTextExtentPoint32A(normal.Dc(), "Record the mix", -1, &a);
    GetTextExtentPoint32A(bold.Dc(), "Record the mix", -1, &b);
    // The bold face takes more room for the same words.
    EXPECT_GT(b.cx, a.cx);
    DeleteObject(normal.font);
    DeleteObject(bold.font);
}

TEST(Text, UnderlineInkLiesBelowTheBaseline) {
    TextCanvas plain(60, 30, MakeFont(-12));
    TextCanvas underlined(60, 30, MakeFont(-12, FW_NORMAL, true));
    TEXTMETRICA tm;
    GetTextMetricsA(plain.Dc(), &tm);
    TextOutA(plain.Dc(), 2, 2, "mix", 3);
    TextOutA(underlined.Dc(), 2, 2, "mix", 3);
    // Every pixel that the underline adds lies below the baseline (y >= 2 + ascent).
    int added = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (underlined.At(x, y) != plain.At(x, y)) {
                ++added;
                EXPECT_GE(y, 2 + tm.tmAscent) << "at " << x << "," << y;
                EXPECT_LT(y, 2 + tm.tmHeight);
            }
    EXPECT_GT(added, 0);
    DeleteObject(plain.font);
    DeleteObject(underlined.font);
}

TEST(Text, WordBreakInANarrowBoxGivesTwoLines) {
    TextCanvas canvas(200, 60);
    SIZE whole, first;
    GetTextExtentPoint32A(canvas.Dc(), "Stereo Mix", -1, &whole);
    GetTextExtentPoint32A(canvas.Dc(), "Stereo", -1, &first);
    RECT box{0, 0, whole.cx - 1, 0};
    int height = DrawTextA(canvas.Dc(), "Stereo Mix", -1, &box, DT_CALCRECT | DT_WORDBREAK);
    // Two lines of the font's height, as wide as the wider line, and nothing drawn.
    EXPECT_EQ(height, 2 * whole.cy);
    EXPECT_EQ(box.bottom, 2 * whole.cy);
    EXPECT_GE(box.right, first.cx);
    EXPECT_LE(box.right, whole.cx - 1);
    EXPECT_EQ(canvas.CountOf(kWhite), 200 * 60);
}

TEST(Text, LongWordIsBrokenAtTheEdgeAndNewlinesBreakLines) {
    TextCanvas canvas(100, 100);
    SIZE part;
    GetTextExtentPoint32A(canvas.Dc(), "abcde", -1, &part);
    RECT box{0, 0, part.cx, 0};
    int height = DrawTextA(canvas.Dc(), "abcdeabcde", -1, &box, DT_CALCRECT | DT_WORDBREAK);
    // No line is wider than the box, so the word takes two lines.
    EXPECT_EQ(height, 2 * part.cy);
    EXPECT_LE(box.right, part.cx);
    RECT lines{0, 0, 100, 0};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "one\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * part.cy);
    RECT single{0, 0, 100, 0};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "one\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), part.cy);
}

TEST(Text, PrefixUnderlinesOneCharacterAndDoubleAmpersandIsOne) {
    TextCanvas marked(80, 30);
    TextCanvas plain(80, 30);
    TextCanvas hidden(80, 30);
    RECT box{0, 0, 80, 30};
    DrawTextA(marked.Dc(), "&File", -1, &box, DT_SINGLELINE);
    DrawTextA(plain.Dc(), "File", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
    DrawTextA(hidden.Dc(), "&File", -1, &box, DT_SINGLELINE | DT_HIDEPREFIX);
    SIZE f;
    GetTextExtentPoint32A(plain.Dc(), "F", 1, &f);
    // The marked text differs from the plain one only under the 'F'.
    int added = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (marked.At(x, y) != plain.At(x, y)) {
                ++added;
                EXPECT_LT(x, f.cx);
            }
    EXPECT_GT(added, 0);
    // DT_HIDEPREFIX drops the mark without the underline.
    EXPECT_EQ(hidden.InkBounds(kWhite), plain.InkBounds(kWhite));

    TextCanvas doubled(80, 30);
    TextCanvas single(80, 30);
    DrawTextA(doubled.Dc(), "A&&B", -1, &box, DT_SINGLELINE);
    DrawTextA(single.Dc(), "A&B", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(doubled.InkBounds(kWhite), single.InkBounds(kWhite));
}

TEST(Text, ClippedToTheRectangleUnlessNoClip) {
    TextCanvas clipped(100, 30);
    TextCanvas unclipped(100, 30);
    RECT box{0, 0, 12, 30};
    DrawTextA(clipped.Dc(), "Wide text here", -1, &box, DT_SINGLELINE);
    DrawTextA(unclipped.Dc(), "Wide text here", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    // Clipped, no ink passes the box's right edge; with DT_NOCLIP it does.
    EXPECT_LE(clipped.InkBounds(kWhite).right, 12);
    EXPECT_GT(unclipped.InkBounds(kWhite).right, 12);
}

TEST(Text, EndEllipsisFitsTheBox) {
    TextCanvas canvas(200, 30);
    SIZE dots;
    GetTextExtentPoint32A(canvas.Dc(), "...", 3, &dots);
    RECT box{0, 0, dots.cx + 20, 30};
    DrawTextA(canvas.Dc(), "A rather long file name.mid", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    // Even unclipped, the shortened text ends inside the box.
    EXPECT_LE(canvas.InkBounds(kWhite).right, box.right);
}

TEST(Text, DisabledStateDrawsAHighlightCopyDownRight) {
    Canvas canvas(60, 30, GetSysColor(COLOR_BTNFACE));
    HFONT font = MakeFont(-12, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    DrawStateA(canvas.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>("Il"), 0, 5, 5, 0, 0, DST_TEXT | DSS_DISABLED);
    // Shadow ink in place and highlight ink one pixel further right and down.
    Canvas shadowOnly(60, 30, GetSysColor(COLOR_BTNFACE));
    RECT highlight{60, 30, 0, 0};
    RECT shadow{60, 30, 0, 0};
    auto grow = [](RECT& r, int x, int y) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            if (canvas.At(x, y) == GetSysColor(COLOR_3DHILIGHT)) grow(highlight, x, y);
            if (canvas.At(x, y) == GetSysColor(COLOR_3DSHADOW)) grow(shadow, x, y);
        }
    EXPECT_EQ(highlight.right, shadow.right + 1);
    EXPECT_EQ(highlight.bottom, shadow.bottom + 1);
    EXPECT_GE(shadow.left, 5);
    SelectObject(canvas.Dc(), old);
    DeleteObject(font);
}

TEST(Text, DialogBaseUnitsOfTheDialogFont) {
    HFONT font = MakeFont(PointsToPixelHeight(8));
    SIZE units = GetDialogBaseUnitsForFont(font);
    TextCanvas canvas(4, 4, font);
    TEXTMETRICA tm;
    GetTextMetricsA(canvas.Dc(), &tm);
    // The height is the font's cell; the width a plausible average letter.
    EXPECT_EQ(units.cy, tm.tmHeight);
    EXPECT_GE(units.cx, 4);
    EXPECT_LE(units.cx, 9);
    DeleteObject(font);
}

}  // namespace
