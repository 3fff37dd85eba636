/*
 * Drives push buttons, owner-drawn buttons and check boxes with simulated mouse and key input or
 * direct messages, then checks what they report and draw. Input goes through the parent window or
 * straight to the control, and Pump runs before the results are read. Results come from the
 * control's own state, from the WM_COMMAND notices the parent recorded, from the draw requests in
 * g_drawItems and from single pixels. Notices and draw requests pile up during a test, so a test
 * that wants only the latest draw requests clears them first.
 */
#include "ControlTestWindow.h"

namespace controls_test {
namespace {

using win::testing::MouseDown;
using win::testing::MouseMove;
using win::testing::MouseUp;

class ButtonTest : public ControlTest {
protected:
    // The size matters to the tests: (40, 12) is the middle of the 80 x 24 button, and (200, 100)
    // lies well outside it.
    HWND MakeButton(DWORD style = BS_PUSHBUTTON) {
        return Create(WC_BUTTON, "&Go", style | WS_TABSTOP, 10, 10, 80, 24);
    }
    // Counts since the start of the test and by control id, not by window, so clicks on several
    // controls with the same id add up. Each comparison adds 0 or 1.
    int Clicks() const {
        int n = 0;
        for (const Notice& notice : Notices(WM_COMMAND)) n += notice == Command(kId, BN_CLICKED);
        return n;
    }
};

TEST_F(ButtonTest, ClickInsideGivesOneClickedAndTakesFocus) {
    HWND button = MakeButton();
    Click(button, 40, 12);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, PressLeaveAndReleaseOutsideGivesNothing) {
    HWND button = MakeButton();
    // The mouse helpers are given the parent window here, so points inside the button are first
    // converted to the parent's coordinates.
    const POINT inside = InParent(button, 40, 12);
    const POINT outside = InParent(button, 200, 100);
    MouseDown(m_parent, inside.x, inside.y);
    Pump();
    EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The pressed button holds the mouse capture, which is how it learns of a move and a release
    // outside its own area.
    MouseMove(m_parent, outside.x, outside.y);
    Pump();
    EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) << "tracking shows it released outside";
    MouseUp(m_parent, outside.x, outside.y);
    Pump();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, LeavingAndComingBackBeforeReleaseStillClicks) {
    HWND button = MakeButton();
    const POINT inside = InParent(button, 40, 12);
    const POINT outside = InParent(button, 200, 100);
    MouseDown(m_parent, inside.x, inside.y);
    MouseMove(m_parent, outside.x, outside.y);
    // Coming back re-arms the button: the click depends on where the release happens, not on the
    // path in between.
    MouseMove(m_parent, inside.x, inside.y);
    MouseUp(m_parent, inside.x, inside.y);
    Pump();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, SpacePressesOnDownAndClicksOnUp) {
    HWND button = MakeButton();
    Focus(button);
    win::testing::KeyDown(m_parent, VK_SPACE);
    Pump();
    EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The press alone must not notify; the click belongs to the key's release.
    EXPECT_EQ(Clicks(), 0);
    win::testing::KeyUp(m_parent, VK_SPACE);
    Pump();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresMouseKeysAndBmClick) {
    HWND button = MakeButton();
    EnableWindow(button, FALSE);
    Pump();
    Click(button, 40, 12);
    // Sent straight to the button, because a disabled window does not get keyboard input by way of
    // the focus.
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    SendMessageA(button, BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, ParentMayDestroyTheButtonInItsClickHandler) {
    HWND button = MakeButton();
    // The test parent records; destroy from a second handler through BM_CLICK's send.
    static HWND s_victim;
    s_victim = button;
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_parent, GWLP_WNDPROC));
    // A lambda used as a window procedure cannot capture anything, so the button and the previous
    // procedure are passed to it in static variables.
    static WNDPROC s_original;
    s_original = original;
    SetWindowLongPtrA(m_parent, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                          // The button is destroyed while its own click code is still on the call
                          // stack. After sending the notice, that code must not touch the window's
                          // data again.
                          if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) DestroyWindow(s_victim);
                          return CallWindowProcA(s_original, h, m, w, l);
                      }));
    Click(button, 40, 12);
    EXPECT_FALSE(IsWindow(button));
    // The recording procedure goes back in place so that the parent is not left with this test's
    // handler.
    SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

TEST_F(ButtonTest, DialogCodesFollowTheDefaultStyle) {
    HWND button = MakeButton();
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // Changes only the button type; the last argument asks for a redraw.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // The style word also carries window bits such as WS_TABSTOP, so the type has to be masked out
    // before comparing.
    EXPECT_EQ(GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_DEFPUSHBUTTON));
}

TEST_F(ButtonTest, DefaultButtonHasABlackFrameOutsideItsRaisedFace) {
    // Both buttons are 60 x 24, so the last column is 59 and the last row 23, and pixels at the
    // same place can be compared.
    HWND plain = Create(WC_BUTTON, "A", BS_PUSHBUTTON, 10, 10, 60, 24);
    HWND preferred = Create(WC_BUTTON, "B", BS_DEFPUSHBUTTON, 100, 10, 60, 24);
    Pump();
    // The default button's outermost ring is black, and its raised face
    // starts one pixel in, where a plain button's starts at its edge.
    for (POINT ring : {POINT{0, 0}, POINT{30, 0}, POINT{59, 12}, POINT{30, 23}, POINT{0, 12}})
        EXPECT_EQ(Pixel(preferred, ring.x, ring.y), 0x000000u) << ring.x << "," << ring.y;
    EXPECT_NE(Pixel(plain, 0, 0), 0x000000u);
    // The default button's face is smaller by one pixel on each side: its (1, 1) matches the plain
    // button's (0, 0), and its (58, 22) the other's (59, 23).
    EXPECT_EQ(Pixel(preferred, 1, 1), Pixel(plain, 0, 0));
    EXPECT_EQ(Pixel(preferred, 58, 22), Pixel(plain, 59, 23));
}

TEST_F(ButtonTest, OwnerDrawReportsPressFocusAndDefaultStates) {
    HWND button = MakeButton(BS_OWNERDRAW);
    // Owner-drawn and default are both values of the same type field, so the button cannot store
    // the default there. It has to remember it separately and report it as ODS_DEFAULT, which is
    // checked below.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_OWNERDRAW))
        << "an owner-drawn button stays owner-drawn when made the default";
    Pump();
    // Drops the requests from the first drawing, so that what follows was caused by the press.
    g_drawItems.clear();
    const POINT inside = InParent(button, 40, 12);
    MouseDown(m_parent, inside.x, inside.y);
    Pump();
    ASSERT_FALSE(g_drawItems.empty());
    // Copied, because the list is cleared again further down. The hDC in it is only good while the
    // request is being handled, so it is merely tested for being set.
    const DRAWITEMSTRUCT pressed = g_drawItems.back();
    EXPECT_EQ(pressed.CtlType, ODT_BUTTON);
    EXPECT_EQ(pressed.CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(pressed.hwndItem, button);
    EXPECT_TRUE(pressed.hDC);
    EXPECT_EQ(pressed.rcItem, (RECT{0, 0, 80, 24}));
    EXPECT_EQ(pressed.itemState & (ODS_SELECTED | ODS_FOCUS | ODS_DEFAULT | ODS_DISABLED),
              ODS_SELECTED | ODS_FOCUS | ODS_DEFAULT);

    g_drawItems.clear();
    MouseUp(m_parent, inside.x, inside.y);
    Pump();
    ASSERT_FALSE(g_drawItems.empty());
    EXPECT_EQ(g_drawItems.back().itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(Clicks(), 1);

    g_drawItems.clear();
    EnableWindow(button, FALSE);
    Pump();
    ASSERT_FALSE(g_drawItems.empty());
    EXPECT_TRUE(g_drawItems.back().itemState & ODS_DISABLED);
    EXPECT_EQ(g_drawItems.back().itemAction, ODA_DRAWENTIRE);
}

TEST_F(ButtonTest, AutoCheckBoxTogglesOnEachClickAndPlainOneDoesNot) {
    HWND autoBox = Create(WC_BUTTON, "Auto", BS_AUTOCHECKBOX, 10, 10, 100, 20);
    HWND plainBox = Create(WC_BUTTON, "Plain", BS_CHECKBOX, 10, 40, 100, 20);
    Click(autoBox, 5, 10);
    EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // The first click hit the box and this one the label; both toggle.
    Click(autoBox, 50, 10);
    EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    // A plain check box only reports the click and leaves it to the program to change the mark.
    Click(plainBox, 5, 10);
    EXPECT_EQ(SendMessageA(plainBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    // Two clicks on the automatic box and one on the plain box, counted together.
    EXPECT_EQ(Clicks(), 3);

    SendMessageA(plainBox, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(plainBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(Clicks(), 3) << "a program's BM_SETCHECK is not a click";
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(ButtonTest, IconButtonShowsItsIconCentredAndOffsetWhilePressed) {
    std::vector<DWORD> pixels(16 * 16, 0xFFFF0000u);  // opaque red
    // The image only points at the pixels, so the vector has to live until the icon has been made.
    IconImage image{16, 16, pixels.data()};
    HICON icon = CreateIconFromImages(&image, 1, false, 0, 0);
    HWND button = Create(WC_BUTTON, "", BS_PUSHBUTTON | BS_ICON, 10, 10, 40, 40);
    // BM_SETIMAGE returns the image it replaces, and there was none.
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    Pump();
    // Centred in 40 x 40: the icon covers 12..27.
    EXPECT_EQ(Pixel(button, 12, 12), 0xFF0000u);
    // (40 - 16) / 2 = 12 is the first icon pixel and 12 + 15 = 27 the last. Pixel gives red as
    // 0xFF0000, with red in the high byte, unlike a COLORREF.
    EXPECT_EQ(Pixel(button, 27, 27), 0xFF0000u);
    EXPECT_NE(Pixel(button, 28, 28), 0xFF0000u);
    // Shows the button pressed without any mouse input. The icon then covers 13..28, so 12 loses
    // the red and 28 gains it.
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    Pump();
    EXPECT_NE(Pixel(button, 12, 12), 0xFF0000u);
    EXPECT_EQ(Pixel(button, 28, 28), 0xFF0000u) << "pushed: one pixel down and right";
    // The button goes first because it still refers to the icon. It does not own it, so the test
    // destroys the icon itself.
    DestroyWindow(button);
    DestroyIcon(icon);
}

}  // namespace
}  // namespace controls_test
