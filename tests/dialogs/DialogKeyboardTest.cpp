// The dialog manager's keyboard: Tab order, arrows in a group, Enter and
// Escape, mnemonics, and the default push button that follows the focus.
#include <utility>

#include "DialogTestSupport.h"

namespace dialog_tests {
namespace {

// Input is queued as the display's is; the loop delivers it.
void PressKey(HWND top, unsigned vk, unsigned modifiers = 0) {
    // The key is only queued here; without the pump after it the checks would still see the old
    // focus.
    win::testing::PressKey(top, vk, modifiers);
    win::testing::PumpIdle();
}

class DialogKeyboardTest : public DialogTest {};

constexpr int kEdit = 100, kLabel = 101, kButtonA = 102, kDisabled = 103, kHidden = 104, kCheck = 105;

// The label comes first but is no tab stop, so the edit is the first one. The disabled and the
// hidden button stand between Apply and Loud, where Tab has to pass over both.
DialogTemplate TabDialog() {
    return DialogWith({
        Item(kLabel, WC_STATIC, "&Name:", SS_LEFT, 5, 5, 30, 8),
        Item(kEdit, WC_EDIT, "text", WS_TABSTOP | WS_BORDER, 40, 5, 60, 12),
        Item(kButtonA, WC_BUTTON, "&Apply", WS_TABSTOP, 5, 25, 50, 14),
        Item(kDisabled, WC_BUTTON, "Disabled", WS_TABSTOP | WS_DISABLED, 60, 25, 50, 14),
        Item(kHidden, WC_BUTTON, "Hidden", WS_TABSTOP, 115, 25, 50, 14),
        Item(kCheck, WC_BUTTON, "&Loud", WS_TABSTOP | BS_AUTOCHECKBOX, 5, 45, 60, 10),
    });
}

TEST_F(DialogKeyboardTest, TabAndShiftTabVisitEnabledVisibleStopsAndWrap) {
    HWND dialog = Show(TabDialog());
    ASSERT_NE(dialog, nullptr);
    // The template creates this button visible, so it is hidden before the first Tab.
    ShowWindow(GetDlgItem(dialog, kHidden), SW_HIDE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit)) << "WM_INITDIALOG returning TRUE focuses the first stop";

    // From the edit: Apply, then Loud past the two dead stops, then round to the edit. The last
    // step leaves the focus on Apply, where the way back starts.
    const int forward[] = {kButtonA, kCheck, kEdit, kButtonA};
    for (int id : forward) {
        PressKey(dialog, VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    const int backward[] = {kEdit, kCheck, kButtonA};
    for (int id : backward) {
        PressKey(dialog, VK_TAB, display::ModShift);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Without a control to start from, the search for the previous stop begins at the end and
    // gives the last one.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, kCheck));
}

TEST_F(DialogKeyboardTest, TabIntoAnEditSelectsItsText) {
    HWND dialog = Show(TabDialog());
    ASSERT_NE(dialog, nullptr);
    PressKey(dialog, VK_TAB);
    // Leaves a bare caret after the first letter, so the selection from 0 to 4, all of "text", can
    // come only from tabbing back in.
    SendDlgItemMessageA(dialog, kEdit, EM_SETSEL, 1, 1);
    PressKey(dialog, VK_TAB, display::ModShift);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(dialog, kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinAGroupAndWrap) {
    // WS_GROUP opens a group that runs up to the next control with that style: the three radio
    // buttons are one group, and OK is another by itself.
    HWND dialog = Show(DialogWith({
        Item(201, WC_BUTTON, "One", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 5, 50, 10),
        Item(202, WC_BUTTON, "Two", BS_AUTORADIOBUTTON, 5, 17, 50, 10),
        Item(203, WC_BUTTON, "Three", BS_AUTORADIOBUTTON, 5, 29, 50, 10),
        Item(IDOK, WC_BUTTON, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 5, 45, 50, 14),
    }));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 201);
    // Down and Right go forward, Up and Left go back. The third step wraps from 203 to 201, and
    // the fourth wraps back.
    const std::pair<UINT, int> steps[] = {
        {VK_DOWN, 202}, {VK_RIGHT, 203}, {VK_DOWN, 201}, {VK_UP, 203}, {VK_LEFT, 202}};
    for (auto [key, id] : steps) {
        PressKey(dialog, key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id) << "after key " << key;
    }
    // OK is alone in its group, so the next control in it is OK itself.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, IDOK), FALSE), GetDlgItem(dialog, IDOK));
}

// okExtra adds style bits to the OK button alone; WS_DISABLED gives a default button that cannot
// be pressed.
DialogTemplate ButtonsDialog(DWORD okExtra = 0) {
    return DialogWith({
        Item(kEdit, WC_EDIT, "", WS_TABSTOP | WS_BORDER, 5, 5, 60, 12),
        Item(IDOK, WC_BUTTON, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON | okExtra, 5, 25, 50, 14),
        Item(IDCANCEL, WC_BUTTON, "Cancel", WS_TABSTOP, 60, 25, 50, 14),
        Item(kButtonA, WC_BUTTON, "&Apply", WS_TABSTOP, 115, 25, 50, 14),
    });
}

TEST_F(DialogKeyboardTest, EnterAndEscapeSendTheButtonsCommands) {
    struct Case {
        const char* what;
        int focusId;
        UINT key;
        int command;
    };
    const Case cases[] = {
        {"Enter in an edit presses the default button", kEdit, VK_RETURN, IDOK},
        {"Enter on a push button presses that button", kButtonA, VK_RETURN, kButtonA},
        {"Escape is Cancel wherever the focus is", kButtonA, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder and dialog for each case, so that exactly one command can be expected.
        Recorder recorder;
        HWND dialog = Show(ButtonsDialog(), &recorder);
        ASSERT_NE(dialog, nullptr);
        // With TRUE the first parameter is the window to focus. Unlike a bare SetFocus, the
        // message also moves the default button along, which Enter depends on.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, c.focusId)), TRUE);
        PressKey(dialog, c.key);
        ASSERT_EQ(recorder.commands.size(), 1u);
        EXPECT_EQ(recorder.commands[0], c.command);
        EXPECT_EQ(recorder.commandSenders[0], GetDlgItem(dialog, c.command));
        DestroyWindow(dialog);
    }
}

TEST_F(DialogKeyboardTest, EnterWithADisabledDefaultButtonBeepsInstead) {
    Recorder recorder;
    HWND dialog = Show(ButtonsDialog(WS_DISABLED), &recorder);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
    // The counter is compared with its value before the key, so earlier bells do not matter.
    int bells = win::testing::BellCount();
    PressKey(dialog, VK_RETURN);
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_EQ(win::testing::BellCount(), bells + 1);
}

TEST_F(DialogKeyboardTest, MnemonicsClickButtonsAndLabelsFocusTheirControl) {
    Recorder recorder;
    HWND dialog = Show(TabDialog(), &recorder);
    ASSERT_NE(dialog, nullptr);
    // The focus starts on Apply, so the first two mnemonics below visibly have to move it.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kButtonA)), TRUE);

    // Alt+L does two things at once: it focuses the check box and clicks it, which turns it on.
    PressKey(dialog, 'L', display::ModAlt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCheck));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);

    PressKey(dialog, 'N', display::ModAlt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit)) << "a label's mnemonic focuses the control after it";

    // The click on the check box may have been recorded too, so only the last command is looked
    // at.
    PressKey(dialog, 'A', display::ModAlt);
    ASSERT_FALSE(recorder.commands.empty());
    EXPECT_EQ(recorder.commands.back(), kButtonA);
}

// Buttons whose BM_SETSTYLE calls are written down as (id, style).
std::vector<std::pair<int, WPARAM>> g_styles;
// The three buttons are of one window class and share its procedure, so a single saved pointer
// serves them all.
WNDPROC g_buttonProc = nullptr;
// Only listens: each message goes on to the real procedure. The mask leaves the button's type and
// drops other style bits.
LRESULT SpyButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == BM_SETSTYLE) g_styles.emplace_back(GetDlgCtrlID(hwnd), wParam & BS_TYPEMASK);
    return CallWindowProcA(g_buttonProc, hwnd, msg, wParam, lParam);
}

TEST_F(DialogKeyboardTest, TheDefaultLookFollowsTheFocusAndDmSetDefId) {
    Recorder recorder;
    HWND dialog = Show(ButtonsDialog(), &recorder);
    ASSERT_NE(dialog, nullptr);
    // Hooked in after the dialog is up, so styles set while it was being created are not written
    // down.
    for (int id : {IDOK, IDCANCEL, kButtonA}) {
        g_buttonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(GetDlgItem(dialog, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyButtonProc)));
    }
    using Styles = std::vector<std::pair<int, WPARAM>>;
    struct Step {
        int focusId;
        Styles expected;
    };
    // Tab starts from the edit, with OK as the default. OK already has the look, so the first step
    // sends nothing. After that the old button loses the look before the new one gets it, and in
    // the edit, which is no button, it returns to OK.
    const Step steps[] = {
        {IDOK, {}},
        {IDCANCEL, {{IDOK, BS_PUSHBUTTON}, {IDCANCEL, BS_DEFPUSHBUTTON}}},
        {kButtonA, {{IDCANCEL, BS_PUSHBUTTON}, {kButtonA, BS_DEFPUSHBUTTON}}},
        {kEdit, {{kButtonA, BS_PUSHBUTTON}, {IDOK, BS_DEFPUSHBUTTON}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.focusId);
        g_styles.clear();
        PressKey(dialog, VK_TAB);
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), step.focusId);
        EXPECT_EQ(g_styles, step.expected);
    }

    g_styles.clear();
    // The focus is in the edit by now, so the look passes straight from OK to the new default
    // button.
    SendMessageA(dialog, DM_SETDEFID, kButtonA, 0);
    // The answer holds the id in its low word and, in the high word, the flag that there is a
    // default button.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(kButtonA, DC_HASDEFID));
    EXPECT_EQ(g_styles, (Styles{{IDOK, BS_PUSHBUTTON}, {kButtonA, BS_DEFPUSHBUTTON}}));
    // Enter in the edit now presses Apply, so the new id decides the command as well as the look.
    PressKey(dialog, VK_RETURN);
    ASSERT_FALSE(recorder.commands.empty());
    EXPECT_EQ(recorder.commands.back(), kButtonA);
}

}  // namespace
}  // namespace dialog_tests
