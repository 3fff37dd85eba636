/*
 * Checks how the static control paints and how it treats the mouse, by sampling pixels through the
 * parent window and reading the notices recorded there. Expected colours come from the system
 * colours at run time, not from fixed values. The icon test at the end covers the two sizing
 * rules: shrink to the icon, or keep the given size and centre it.
 */
#include "ControlTestWindow.h"

namespace controls_test {
namespace {

class StaticTest : public ControlTest {};

TEST_F(StaticTest, SunkenEdgeIsShadowAboveAndLeftHighlightBelowAndRight) {
    HWND label = Create(WC_STATIC, "", SS_LEFT | SS_SUNKEN, 10, 10, 60, 20);
    Pump();
    const DWORD shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
    const DWORD highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
    // In a 60 by 20 control the last column is 59 and the last row 19. Sampling the middle of each
    // side avoids the corners, where two edge colours meet.
    EXPECT_EQ(Pixel(label, 0, 10), shadow);
    EXPECT_EQ(Pixel(label, 30, 0), shadow);
    EXPECT_EQ(Pixel(label, 59, 10), highlight);
    EXPECT_EQ(Pixel(label, 30, 19), highlight);
    EXPECT_EQ(Pixel(label, 30, 10), Rgb(GetSysColor(COLOR_BTNFACE))) << "inside is the parent's background";
}

TEST_F(StaticTest, ClicksPassThroughUnlessNotifyIsAsked) {
    HWND plain = Create(WC_STATIC, "plain", SS_LEFT, 10, 10, 60, 20);
    HWND notifying = Create(WC_STATIC, "notify", SS_LEFT | SS_NOTIFY, 10, 40, 60, 20);
    // HTTRANSPARENT makes the system look for another window of the same thread beneath, so the
    // parent gets the click.
    EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(notifying, WM_NCHITTEST, 0, 0), HTCLIENT);
    Click(notifying, 5, 5);
    EXPECT_EQ(Notices(WM_COMMAND), (std::vector<Notice>{Command(kId, STN_CLICKED)}));
    EXPECT_EQ(SendMessageA(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, SetTextRepaintsWithTheParentsColours) {
    HWND label = Create(WC_STATIC, "", SS_LEFT, 10, 10, 100, 20);
    Pump();
    const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
    // Counts every pixel that differs from the face colour, whatever its shade, so smoothed glyph
    // edges count too.
    auto darkPixels = [&] {
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x) count += Pixel(label, x, y) != face;
        return count;
    };
    EXPECT_EQ(darkPixels(), 0);
    SetWindowTextA(label, "Hello");
    Pump();
    // The exact number depends on the font, so a low bound is enough to show that text was drawn.
    EXPECT_GT(darkPixels(), 10);
    EXPECT_EQ(Text(label), "Hello");
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

HICON MakeIcon(int size) {
    // Static so that the pixels the image points at outlive this function. The next call
    // overwrites them.
    static std::vector<DWORD> pixels;
    pixels.assign(static_cast<std::size_t>(size * size), 0xFF0000FFu);  // opaque blue
    IconImage image{size, size, pixels.data()};
    return CreateIconFromImages(&image, 1, false, 0, 0);
}

TEST_F(StaticTest, IconStaticTakesItsIconsSizeAndDrawsItAtTheOrigin) {
    HWND picture = Create(WC_STATIC, "", SS_ICON, 10, 10, 100, 60);
    HICON icon = MakeIcon(32);
    // The message returns the previous icon, and there is none yet.
    EXPECT_EQ(SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessageA(picture, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    Pump();
    RECT rc;
    GetClientRect(picture, &rc);
    EXPECT_EQ(rc, (RECT{0, 0, 32, 32}));
    EXPECT_EQ(Pixel(picture, 0, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(picture, 31, 31), 0x0000FFu);

    HWND centred = Create(WC_STATIC, "", SS_ICON | SS_CENTERIMAGE, 120, 10, 100, 60);
    SendMessageA(centred, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    Pump();
    GetClientRect(centred, &rc);
    EXPECT_EQ(rc, (RECT{0, 0, 100, 60})) << "a centred icon keeps the control's size";
    // Centred in 100 by 60, the 32 px icon covers x 34 to 65 and y 14 to 45, so this point is
    // inside it and the corner is not.
    EXPECT_EQ(Pixel(centred, 50, 30), 0x0000FFu);
    EXPECT_NE(Pixel(centred, 0, 0), 0x0000FFu);
    // Both controls were given the same icon, so they are destroyed before it is.
    DestroyWindow(picture);
    DestroyWindow(centred);
    DestroyIcon(icon);
}

}  // namespace
}  // namespace controls_test
