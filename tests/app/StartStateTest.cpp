/*
 * Checks the converter dialog as it stands right after opening, before any MIDI file is loaded:
 * the state, text and position of its controls, the tab order, the system menu and the reset done
 * by the close-clip command. The expected states come from a table and the expected rectangles
 * from the dialog template itself, so a layout change in the template needs no new numbers here.
 * The checks run inside the RunDialog callback, since windows, focus and visibility exist only
 * while the dialog is up. Each callback ends with Escape, which lets RunDialog return.
 */
#include "app/AppFixture.h"
#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

// One row of the expected start state. A hidden control can still be enabled, so the two flags are
// checked separately.
struct ControlState {
    int id;
    bool enabled;
    bool visible;
};

// Before a MIDI file is open, only the commands that need one are off. With
// the one device of the virtual card, whose loop-back line is found at once,
// neither list is shown.
const ControlState kStartState[] = {
    {IDC_OUTPUT_EDIT, false, true},  {IDC_CONVERT, false, true},     {IDC_OPEN, true, true},
    {IDC_STOP, false, true},         {IDC_PLAY, false, true},        {IDC_SPARE_LABEL, true, false},
    {IDC_STATUS, true, true},        {IDC_OUTPUT_LABEL, true, true}, {IDC_DEVICE_LIST, true, false},
    {IDC_LINE_LIST, true, false},    {IDC_VOLUME, true, true},       {IDC_BROWSE, false, true},
    {IDC_DEVICE_LABEL, true, false}, {IDC_HOMEPAGE, true, true},     {IDC_ABOUT, true, true},
    {IDC_HELP_BUTTON, true, true},   {IDC_VOLUME_LABEL, true, true}, {IDC_MAX_LABEL, true, true},
    {IDC_CLOSE_CLIP, true, false},
};

std::string TextOf(HWND hwnd) {
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST_F(AppTest, EveryControlStartsInItsState) {
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        EXPECT_EQ("SONOVELD", TextOf(h));
        for (const ControlState& c : kStartState) {
            HWND control = GetDlgItem(h, c.id);
            ASSERT_NE(nullptr, control) << c.id;
            // The Windows calls return BOOL, where any nonzero value means true; comparing with
            // FALSE turns that into a real bool for the match.
            EXPECT_EQ(c.enabled, IsWindowEnabled(control) != FALSE) << "control " << c.id;
            EXPECT_EQ(c.visible, IsWindowVisible(control) != FALSE) << "control " << c.id;
        }
        EXPECT_EQ("Status : Ready", TextOf(GetDlgItem(h, IDC_STATUS)));
        // The volume slider runs from 0 to 200 and starts at its upper end.
        EXPECT_EQ(0, SendDlgItemMessageA(h, IDC_VOLUME, TBM_GETRANGEMIN, 0, 0));
        EXPECT_EQ(200, SendDlgItemMessageA(h, IDC_VOLUME, TBM_GETRANGEMAX, 0, 0));
        EXPECT_EQ(200, SendDlgItemMessageA(h, IDC_VOLUME, TBM_GETPOS, 0, 0));
        EXPECT_EQ(dlg.GetDlgItem(IDC_OPEN)->GetSafeHwnd(), GetFocus()) << "the first usable tab stop";
        win::testing::PressKey(h, VK_ESCAPE);
    });
}

TEST_F(AppTest, ControlsSitAtTheirTemplateRectangles) {
    const DialogTemplate* tmpl = FindDialogTemplate(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDD_CONVERTER_DIALOG));
    ASSERT_NE(nullptr, tmpl);
    // kStartState has 19 rows as well, so a control added to the template needs a row there too.
    ASSERT_EQ(19u, tmpl->items.size());
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        RECT client{0, 0, tmpl->cx, tmpl->cy};
        // Template sizes are in dialog units, which depend on the dialog's font. Only the live
        // dialog can turn them into pixels.
        MapDialogRect(h, &client);
        RECT actualClient{};
        GetClientRect(h, &actualClient);
        EXPECT_EQ(client.right, actualClient.right);
        EXPECT_EQ(client.bottom, actualClient.bottom);
        for (const DialogItemTemplate& item : tmpl->items) {
            // The template stores a position and a size, while RECT wants edges: x 10 with cx 50
            // gives a right edge of 60. The sum is made in dialog units, before the mapping, so
            // both edges are rounded the same way as the dialog's own.
            RECT expected{item.x, item.y, item.x + item.cx, item.y + item.cy};
            MapDialogRect(h, &expected);
            RECT actual{};
            HWND control = GetDlgItem(h, item.id);
            GetWindowRect(control, &actual);
            // GetWindowRect answers in screen coordinates, and a null source window stands for the
            // screen. The count is 2 because a RECT is converted as two points, its top left and
            // bottom right corners.
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(expected.left, actual.left) << item.id;
            EXPECT_EQ(expected.top, actual.top) << item.id;
            EXPECT_EQ(expected.right, actual.right) << item.id;
            // A closed drop-down list is only as tall as its box; the
            // template's height is the height with the list dropped.
            if (std::string(item.className) != "ComboBox") {
                EXPECT_EQ(expected.bottom, actual.bottom) << item.id;
            }
        }
        win::testing::PressKey(h, VK_ESCAPE);
    });
}

TEST_F(AppTest, TabWalksTheUsableControlsInTemplateOrder) {
    // The walk starts on Open, so Open comes last, after the wrap from the end back to the
    // beginning. Disabled and hidden controls such as Convert and the device list are passed over.
    const int expected[] = {IDC_VOLUME, IDC_HOMEPAGE, IDC_ABOUT, IDC_HELP_BUTTON, IDC_OPEN};
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        ASSERT_EQ(IDC_OPEN, GetDlgCtrlID(GetFocus()));
        for (int id : expected) {
            win::testing::PressKey(h, VK_TAB);
            // Lets the key take effect before the focus is read.
            win::testing::PumpIdle();
            EXPECT_EQ(id, GetDlgCtrlID(GetFocus()));
        }
        // From Open, one step back wraps the other way and lands on Help.
        win::testing::PressKey(h, VK_TAB, display::ModShift);
        win::testing::PumpIdle();
        EXPECT_EQ(IDC_HELP_BUTTON, GetDlgCtrlID(GetFocus()));
        win::testing::PressKey(h, VK_ESCAPE);
    });
}

TEST_F(AppTest, TheSystemMenuEndsWithTheAboutItem) {
    RunDialog([&](ConverterDialog& dlg) {
        // FALSE asks for the window's own menu, with the items added to it; TRUE would reset it to
        // the standard one.
        HMENU menu = GetSystemMenu(dlg.GetSafeHwnd(), FALSE);
        ASSERT_NE(nullptr, menu);
        const int count = GetMenuItemCount(menu);
        ASSERT_GE(count, 2);
        // Positions count from 0, so in a menu of 9 items the separator is at 7 and the About item
        // at 8.
        EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(IDM_ABOUTBOX, GetMenuItemID(menu, count - 1));
        char text[64] = {};
        GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ("&About SONOVELD", text);
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
}

TEST_F(AppTest, APostedCloseClipWithNoClipOnlyResetsTheView) {
    home.CreateMusicFolder();
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        // The title, the output box and the Convert button are all put out of their start state,
        // so each check below fails unless the command really resets it.
        SetWindowTextA(h, "something else");
        SetDlgItemTextA(h, IDC_OUTPUT_EDIT, "/tmp/typed.wav");
        EnableWindow(GetDlgItem(h, IDC_CONVERT), TRUE);
        // The close-clip button is hidden at the start, so its click is posted as a message: the
        // control's id in the low word, the notification in the high word.
        PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_CLOSE_CLIP, BN_CLICKED), 0);
        win::testing::PumpIdle();
        EXPECT_EQ("SONOVELD", TextOf(h));
        // The typed path is dropped in favour of the proposed folder.
        EXPECT_EQ(home.MusicFolder() + "/", TextOf(GetDlgItem(h, IDC_OUTPUT_EDIT)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_CONVERT)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_OPEN)));
        EXPECT_EQ(0, dlg.m_llTotalTime);
        EXPECT_STREQ("", dlg.m_szMidiFile);
        win::testing::PressKey(h, VK_ESCAPE);
    });
}
