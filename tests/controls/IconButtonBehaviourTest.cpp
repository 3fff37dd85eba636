// How an icon button answers the pointer, the keyboard and the dialog
// manager: hover, clicks, the focus when it is disabled, the default role.
#include "controls/IconButtonFixture.h"
#include "platform/win/ToolTipTesting.h"

using namespace icon_button_test;

namespace {

// The mouse helpers are given the dialog's handle and points in its client area, so the screen
// rectangle is mapped to the parent, as two points in one call. For button A at (20, 20, 100, 60)
// the result is (60, 40).
POINT Centre(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

TEST_F(IconButtonTest, APressThatEntersTheButtonDoesNotLightItAMoveAfterTheReleaseDoes) {
    Run([&](ButtonDialog& dlg, HWND h) {
        ASSERT_EQ(0u, dlg.a.SetPointerCursor(kCursorId));
        const POINT in = Centre(dlg.a.GetSafeHwnd());
        // The point (2, 2) lies outside button A, which starts at (20, 20), so the pointer enters
        // with the mouse button already held.
        win::testing::MouseDown(h, 2, 2);
        win::testing::MouseMove(h, in.x, in.y);
        win::testing::PumpIdle();
        EXPECT_FALSE(dlg.a.IsHovering()) << "held from outside";
        win::testing::MouseUp(h, in.x, in.y);
        // One pixel further on, so that the pointer really changes position after the release.
        win::testing::MouseMove(h, in.x + 1, in.y);
        win::testing::PumpIdle();
        EXPECT_TRUE(dlg.a.IsHovering()) << "moved again after the release";
        // Loading the same cursor resource again gives the same shared handle, so the handles can
        // be compared directly.
        EXPECT_EQ(LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCE(kCursorId)), GetCursor())
            << "the button's own pointer";
        win::testing::MouseMove(h, 2, 2);
        win::testing::PumpIdle();
        EXPECT_FALSE(dlg.a.IsHovering()) << "left";
        EXPECT_EQ(0, dlg.clicks) << "a release that did not start inside clicks nothing";
    });
}

TEST_F(IconButtonTest, ADoubleClickGivesTheParentTwoClicks) {
    Run([&](ButtonDialog& dlg, HWND h) {
        const POINT in = Centre(dlg.a.GetSafeHwnd());
        win::testing::DoubleClick(h, in.x, in.y);
        win::testing::PumpIdle();
        // Owner-drawn buttons can report a second press as BN_DOUBLECLICKED, for which the
        // dialog's message map has no entry. A count of 2 therefore means that both presses
        // arrived as BN_CLICKED.
        EXPECT_EQ(2, dlg.clicks);
        EXPECT_EQ(dlg.a.GetSafeHwnd(), GetFocus()) << "a click gives the button the focus";
    });
}

TEST_F(IconButtonTest, DisablingHandsTheFocusToTheNextTabStopOrToTheParent) {
    Run([&](ButtonDialog& dlg, HWND h) {
        HWND firstEdit = GetDlgItem(h, kFirstEdit), lastEdit = GetDlgItem(h, kLastEdit);
        HWND a = dlg.a.GetSafeHwnd(), b = dlg.b.GetSafeHwnd();
        // The tab order is first edit, A, B, last edit. The search for a new focus starts after
        // the disabled button, skips disabled controls and wraps at the end. The second row shows
        // that the focus moves to B even when the disabled button did not have it.
        const struct {
            const char* name;
            HWND focus;    // where the focus is before
            HWND disable;  // the button disabled
            HWND expected;
            std::vector<HWND> alsoDisabled;
        } cases[] = {
            {"the button had the focus", a, a, b, {}},
            {"the focus was elsewhere", firstEdit, a, b, {}},
            {"past the last stop the search wraps", a, b, firstEdit, {lastEdit}},
            {"no other stop: the parent", b, b, h, {firstEdit, lastEdit, a}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Every row starts from all controls enabled, since an earlier row may have disabled
            // some and a disabled window cannot take the focus.
            for (HWND control : {firstEdit, a, b, lastEdit}) EnableWindow(control, TRUE);
            for (HWND control : c.alsoDisabled) EnableWindow(control, FALSE);
            // Set after the other controls are disabled, because disabling A in the last row can
            // itself move the focus.
            SetFocus(c.focus);
            EnableWindow(c.disable, FALSE);
            EXPECT_EQ(c.expected, GetFocus());
        }
        for (HWND control : {firstEdit, a, b, lastEdit}) EnableWindow(control, TRUE);
    });
}

TEST_F(IconButtonTest, TheDefaultRoleMovesWhileTheButtonStaysOwnerDrawn) {
    Run([&](ButtonDialog& dlg, HWND h) {
        // The button type is a number in the low bits, not a set of flags, so it is compared under
        // the mask. BS_DEFPUSHBUTTON (1) shares a bit with BS_OWNERDRAW (0xB), and a plain AND
        // would mistake one for the other.
        const auto ownerDrawn = [](IconButton& button) { return (button.GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW; };
        EXPECT_TRUE(ownerDrawn(dlg.a));
        EXPECT_TRUE(ownerDrawn(dlg.b));
        // The type bits already say owner-drawn, so the default role cannot be read from the style
        // and the button has to answer for it.
        EXPECT_TRUE(dlg.b.IsDefault()) << "the resource's BS_DEFPUSHBUTTON";

        // Tabbing onto a push button gives it the role.
        SetFocus(GetDlgItem(h, kFirstEdit));
        win::testing::PressKey(h, VK_TAB);
        win::testing::PumpIdle();
        ASSERT_EQ(dlg.a.GetSafeHwnd(), GetFocus());
        const struct {
            IconButton& button;
            bool isDefault;
        } after[] = {{dlg.a, true}, {dlg.b, false}};
        for (const auto& expect : after) {
            // The dialog manager asks this same question to find the default button, so the answer
            // must agree with IsDefault: exactly one of the two flags is set for each button.
            const LRESULT code = SendMessageA(expect.button.GetSafeHwnd(), WM_GETDLGCODE, 0, 0);
            EXPECT_EQ(expect.isDefault, expect.button.IsDefault() != FALSE);
            EXPECT_EQ(expect.isDefault, (code & DLGC_DEFPUSHBUTTON) != 0);
            EXPECT_EQ(!expect.isDefault, (code & DLGC_UNDEFPUSHBUTTON) != 0);
            EXPECT_TRUE(ownerDrawn(expect.button));
        }
        // Enter presses the button with the focus.
        win::testing::PressKey(h, VK_RETURN);
        win::testing::PumpIdle();
        // Only button A's clicks are counted, so 1 means that Enter went to A and not to B, the
        // default button in the template.
        EXPECT_EQ(1, dlg.clicks);
    });
}

TEST_F(IconButtonTest, ConfigurationAnswers) {
    Run([&](ButtonDialog& dlg, HWND) {
        ASSERT_EQ(0u, dlg.a.SetIconPlacement(IconButton::IconAboveCaption));
        EXPECT_EQ(4u, dlg.a.SetIconPlacement(4));
        EXPECT_EQ(IconButton::IconAboveCaption, dlg.a.GetIconPlacement()) << "4 changes nothing";

        EXPECT_EQ(0u, dlg.a.LoadIconPair(kIconId, 0u));
        // LoadIconPair answers 0 even when the resource is missing, while AssignIcons and
        // SetPointerCursor answer 1 for a handle or id they cannot use.
        EXPECT_EQ(0u, dlg.a.LoadIconPair(kIconId + 100, 0u)) << "a missing resource leaves the button without icon";
        EXPECT_EQ(1u, dlg.a.AssignIcons(reinterpret_cast<HICON>(std::uintptr_t{0x4242}))) << "a handle that is no icon";

        EXPECT_EQ(0u, dlg.a.SetPointerCursor(kCursorId));
        EXPECT_EQ(1u, dlg.a.SetPointerCursor(kCursorId + 100));
        // Id 0 is answered as a success, unlike the unregistered id above.
        EXPECT_EQ(0u, dlg.a.SetPointerCursor(0));

        EXPECT_EQ(BST_UNCHECKED, dlg.a.GetCheck());
        dlg.a.SetCheck(BST_CHECKED);
        EXPECT_EQ(BST_UNCHECKED, dlg.a.GetCheck()) << "a push button has no check state";
    });
}

TEST_F(IconButtonTest, ANullTipTextAddsNoToolAndASecondTextReplacesTheFirst) {
    Run([&](ButtonDialog& dlg, HWND h) {
        dlg.b.SetTipText(nullptr);
        EXPECT_EQ(0, dlg.b.GetTip().GetToolCount()) << "a null text adds no tool";
        dlg.a.SetTipText("First");
        dlg.a.SetTipText("Second");

        const POINT in = Centre(dlg.a.GetSafeHwnd());
        win::testing::MouseMove(h, in.x, in.y);
        // A tip appears only after the pointer has rested for a while, so messages are pumped
        // until the text shows or the limit is reached.
        EXPECT_TRUE(win::testing::PumpUntil([] { return win::testing::VisibleToolTipText() == "Second"; }, 5000))
            << "resting on the button shows the second text";
    });
}
