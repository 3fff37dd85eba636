// The controls as the dialog manager drives them: created from a template,
// given the dialog's font, and sharing Enter and Escape with the dialog.
#include "ControlTestWindow.h"
#include "platform/start/Start.h"

namespace controls_test {
namespace {

constexpr int kCombo = 200;

std::vector<Notice> g_dialogCommands;

// Answers WM_COMMAND without ending the dialog, so the window outlives an OK or a Cancel and a
// test can go on pressing keys and reading the record.
INT_PTR RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        g_dialogCommands.push_back(Command(LOWORD(wParam), HIWORD(wParam)));
        return TRUE;
    }
    return FALSE;
}

class InDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(platform::Start(&failure)) << failure;
        // The record is a global, so commands from an earlier test in the same process would still
        // be in it.
        g_dialogCommands.clear();
        DialogTemplate tmpl;
        tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
        tmpl.cx = 160;
        tmpl.cy = 80;
        tmpl.caption = "in dialog";
        tmpl.items = {
            DialogItemTemplate{kCombo, WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, 5, 5, 90, 60},
            DialogItemTemplate{IDOK, WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 100, 5, 50, 14},
        };
        m_dialog = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, RecordingDialogProc, 0);
        ASSERT_TRUE(m_dialog);
        m_combo = GetDlgItem(m_dialog, kCombo);
        for (const char* item : {"one", "two", "three"})
            SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageA(m_combo, CB_SETCURSEL, 0, 0);
        win::testing::PumpIdle();
        SetFocus(m_combo);
        win::testing::PumpIdle();
        ASSERT_EQ(GetFocus(), m_combo);
        // Filling the combo and moving the focus can send notifications of their own; dropping
        // them leaves a test only what its own keys cause.
        g_dialogCommands.clear();
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, and then there may be no dialog to
        // destroy.
        if (IsWindow(m_dialog)) DestroyWindow(m_dialog);
        win::testing::PumpIdle();
    }
    void Press(unsigned vk, unsigned modifiers = 0) {
        win::testing::PressKey(m_dialog, vk, modifiers);
        win::testing::PumpIdle();
    }
    // Looks through everything recorded since SetUp, so once OK has been pressed it stays true for
    // the rest of the test.
    bool OkPressed() const {
        for (const Notice& n : g_dialogCommands)
            if (n.id == IDOK) return true;
        return false;
    }

    HWND m_dialog = nullptr;
    HWND m_combo = nullptr;
    Watchdog m_watchdog{60 * 1000};
};

// The template's height of 60 dialog units covers the drop-down list too, while the window itself
// must shrink to the closed box. With a box 20 pixels high, the dropped rectangle has to be taller
// than 40.
TEST_F(InDialogTest, ComboFromATemplateIsOnlyAsTallAsItsBox) {
    RECT combo;
    GetWindowRect(m_combo, &combo);
    RECT dropped;
    SendMessageA(m_combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_LT(combo.bottom - combo.top, 30);
    EXPECT_GT(dropped.bottom - dropped.top, 2 * (combo.bottom - combo.top));
}

TEST_F(InDialogTest, EnterInAnOpenListPicksInsteadOfPressingTheDefaultButton) {
    Press(VK_DOWN, display::ModAlt);
    ASSERT_TRUE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    // SetUp selected index 0, so one Down moves to index 1, "two", which Enter must then keep.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(m_combo, CB_GETCURSEL, 0, 0), 1);
    // Has to be checked before the second Enter, which does press OK.
    EXPECT_FALSE(OkPressed());
    EXPECT_TRUE(IsWindow(m_dialog));

    Press(VK_RETURN);  // closed again: Enter is the dialog's
    EXPECT_TRUE(OkPressed());
}

TEST_F(InDialogTest, EscapeInAnOpenListOnlyClosesTheList) {
    Press(VK_F4);
    ASSERT_TRUE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_ESCAPE);
    EXPECT_FALSE(SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0));
    // The dialog manager turns an Escape that the control doesn't claim into a WM_COMMAND with
    // IDCANCEL.
    for (const Notice& n : g_dialogCommands) EXPECT_NE(n.id, IDCANCEL);
    EXPECT_EQ(g_dialogCommands.back(), Command(kCombo, CBN_CLOSEUP));
}

}  // namespace
}  // namespace controls_test
