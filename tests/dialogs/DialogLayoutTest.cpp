// A template's dialog units become pixels of its font, and its controls get
// the dialog's font and icons.
#include "DialogTestSupport.h"

namespace dialog_tests {
namespace {

class DialogLayoutTest : public DialogTest {};

// GetWindowRect answers in screen coordinates. Both corners are mapped to the parent's client
// area, the space in which the template places its controls.
RECT PlaceInClient(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, GetParent(control), corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Half away from zero, written apart from the layer's own rounding.
int Scale(int units, int base, int per) { return (units * base + per / 2) / per; }

// The odd positions and sizes make rounding visible. With a base width of 6, x = 7 gives (7 * 6 +
// 2) / 4 = 11, where plain truncation would give 10.
TEST_F(DialogLayoutTest, ControlsAndClientAreaArePlacedInDialogUnitsOfTheFont) {
    DialogTemplate tmpl = DialogWith({
        Item(100, WC_EDIT, "", WS_TABSTOP | WS_BORDER, 7, 9, 93, 13),
        Item(IDOK, WC_BUTTON, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 141, 99, 51, 15),
        Item(101, WC_STATIC, "Label", SS_LEFT, 3, 1, 1, 3),
    });
    tmpl.cx = 199;
    tmpl.cy = 121;
    HWND dialog = Show(tmpl);
    ASSERT_NE(dialog, nullptr);

    // Measures the base units apart from the dialog, so height and face must match the font the
    // dialog ends up with.
    HFONT font = CreateFontA(PointsToPixelHeight(8), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    SIZE base = GetDialogBaseUnitsForFont(font);
    DeleteObject(font);
    ASSERT_GT(base.cx, 0);
    ASSERT_GT(base.cy, 0);

    for (const DialogItemTemplate& item : tmpl.items) {
        SCOPED_TRACE(item.id);
        // The far edge is scaled from x + cx, not by adding a scaled width. With a base width of
        // 6, 7 + 93 gives 150, but 11 + 140 would give 151.
        RECT expected{Scale(item.x, base.cx, 4), Scale(item.y, base.cy, 8), Scale(item.x + item.cx, base.cx, 4),
                      Scale(item.y + item.cy, base.cy, 8)};
        RECT mapped{item.x, item.y, item.x + item.cx, item.y + item.cy};
        ASSERT_TRUE(MapDialogRect(dialog, &mapped));
        EXPECT_EQ(mapped, expected);
        EXPECT_EQ(PlaceInClient(GetDlgItem(dialog, item.id)), expected);
    }
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, Scale(199, base.cx, 4));
    EXPECT_EQ(client.bottom, Scale(121, base.cy, 8));
}

TEST_F(DialogLayoutTest, ControlsShareTheDialogFontAndIconStaticsLoadTheirIcon) {
    HWND dialog = Show(DialogWith({
        Item(20, WC_STATIC, "#32513", SS_ICON, 5, 5, 21, 20),
        Item(21, WC_STATIC, "Text", SS_LEFT, 30, 5, 60, 8),
    }));
    ASSERT_NE(dialog, nullptr);
    LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
    // Checked first, so that the comparison below cannot pass with two null fonts.
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 21, WM_GETFONT, 0, 0), font);
    EXPECT_NE(SendDlgItemMessageA(dialog, 20, STM_GETICON, 0, 0), 0);
}

TEST_F(DialogLayoutTest, ATopLevelDialogIsCentredOverItsOwner) {
    HWND owner = MakeOwner();
    DialogTemplate tmpl = DialogWith({});
    tmpl.style |= WS_VISIBLE;
    // Created directly because Show passes no owner.
    HWND dialog = CreateDialogIndirectParamA(nullptr, &tmpl, owner, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // Pushed after the owner, so the reverse walk in TearDown destroys the dialog before its
    // owner.
    m_windows.push_back(dialog);
    RECT o, d;
    GetWindowRect(owner, &o);
    GetWindowRect(dialog, &d);
    // One pixel of slack covers the halving of odd sums.
    EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1);
    EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
}

TEST_F(DialogLayoutTest, DlgItemIntReadsOnlyWholeNumbers) {
    HWND dialog = Show(DialogWith({Item(100, WC_EDIT, "", WS_TABSTOP, 5, 5, 60, 12)}));
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // The numbers sit at the limits: 4294967295 is the largest unsigned value and 4294967296 is
    // one too many, while 2147483648 is one too many when signed. Blanks around a number are
    // accepted, a trailing letter is not.
    const Case cases[] = {
        {"42", FALSE, TRUE, 42},         {"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},        {"12x", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},           {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(dialog, 100, c.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
        // check.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 100, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(dialog, 100, static_cast<UINT>(-5), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 100, &ok, TRUE)), -5);
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace dialog_tests
