// Menus: the handle table, the system menu, and popup menus driven by the
// keyboard and the mouse.
#include <string>

#include "DialogTestSupport.h"
#include "platform/win/menu/PopupMenuLayout.h"

namespace dialog_tests {
namespace {

class MenuTest : public DialogTest {};

constexpr UINT kFirst = 501, kGrayed = 502, kLast = 503;
// The low four bits must be clear, because RecordingProc masks system command ids with 0xFFF0:
// 0x0020 comes through unchanged, but 0x0021 would be recorded as 0x0020.
constexpr UINT kAppended = 0x0020;

// Positions matter to the tests: 0 is Play, 1 the separator, 2 the grayed Pause and 3 the checked
// Stop. The caller destroys the menu.
HMENU ThreeItemMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kFirst, "&Play\tCtrl+P");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, kGrayed, "&Pause");
    AppendMenuA(menu, MF_STRING | MF_CHECKED, kLast, "&Stop");
    return menu;
}

TEST_F(MenuTest, ItemsKeepTheirStateAndStaleHandlesAreRefused) {
    HMENU menu = ThreeItemMenu();
    ASSERT_TRUE(IsMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 2), kGrayed);
    EXPECT_EQ(GetMenuState(menu, kGrayed, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    // EnableMenuItem and CheckMenuItem return the state before the change, so enabling a grayed
    // item answers MF_GRAYED and unchecking a checked one answers MF_CHECKED.
    EXPECT_EQ(EnableMenuItem(menu, kGrayed, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(menu, kLast, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), static_cast<UINT>(-1));
    char text[32];
    // The length leaves out the terminator: 5 for "&Play", 1 for the tab and 6 for "Ctrl+P".
    EXPECT_EQ(GetMenuStringA(menu, kFirst, text, sizeof text, MF_BYCOMMAND), 12);
    EXPECT_EQ(std::string(text), "&Play\tCtrl+P");
    // With the separator gone, the grayed item moves from position 2 to position 1.
    EXPECT_TRUE(DeleteMenu(menu, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemID(menu, 1), kGrayed);

    ASSERT_TRUE(DestroyMenu(menu));
    // Created straight after the destruction, so that the freed slot can be taken again. The old
    // handle must then still be refused and not reach the new menu.
    HMENU reused = CreatePopupMenu();
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_NE(reused, menu) << "a slot used again gets a new handle";
    DestroyMenu(reused);
}

TEST_F(MenuTest, TheSystemMenuHasTheDefaultItemsGrayedByStyleAndKeepsAdditions) {
    // The style has a minimize box but neither a maximize box nor a sizing border, which is why
    // Size and Maximize are expected grayed. Restore is grayed because the dialog is in its normal
    // state.
    HWND dialog = Show(DialogWith({}, WS_MINIMIZEBOX));
    ASSERT_NE(dialog, nullptr);
    HMENU menu = GetSystemMenu(dialog, FALSE);
    ASSERT_TRUE(IsMenu(menu));
    struct Expected {
        UINT id;
        bool grayed;
    };
    const Expected items[] = {{SC_RESTORE, true},  {SC_MOVE, false}, {SC_SIZE, true},  {SC_MINIMIZE, false},
                              {SC_MAXIMIZE, true}, {0, false},       {SC_CLOSE, false}};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Id 0 in the table marks the separator, which is checked by its state instead of its id.
        if (items[i].id == 0) {
            EXPECT_EQ(GetMenuState(menu, i, MF_BYPOSITION), MF_SEPARATOR);
            continue;
        }
        EXPECT_EQ(GetMenuItemID(menu, i), items[i].id);
        EXPECT_EQ((GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED) != 0, items[i].grayed);
    }
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kAppended, "&About...");
    // Asking again with FALSE must return the same menu, not a fresh one, so the 7 default items
    // and the 2 added ones make 9.
    EXPECT_EQ(GetSystemMenu(dialog, FALSE), menu);
    EXPECT_EQ(GetMenuItemCount(menu), 9);
}

TEST_F(MenuTest, AltSpaceAndShiftF10OpenTheSystemMenuAndItsItemsPostSysCommand) {
    struct Case {
        const char* what;
        unsigned vk;
        unsigned modifiers;
    };
    const Case cases[] = {{"Alt+Space", VK_SPACE, display::ModAlt}, {"Shift+F10", VK_F10, display::ModShift}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog;
        Recorder recorder;
        // The keys reach the focused button first, as they do in the program.
        HWND dialog = Show(
            DialogWith({Item(IDOK, WC_BUTTON, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 50, 14)}, WS_MINIMIZEBOX),
            &recorder);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
        HMENU menu = GetSystemMenu(dialog, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kAppended, "&About...");

        HWND popup = nullptr;
        // Queued before the key press, because the menu runs a loop of its own and the step has to
        // run inside it. A failed ASSERT in here leaves only the lambda, not the test.
        RunSoon([&] {
            popup = win::testing::ActiveTopLevel();
            ASSERT_NE(popup, dialog) << "the menu is open and has the keyboard";
            char cls[32] = {};
            GetClassNameA(popup, cls, sizeof cls);
            EXPECT_STREQ(cls, "#32768");
            RECT r;
            GetWindowRect(popup, &r);
            // The dialog's client origin in screen coordinates is where the popup's top left
            // corner must be.
            POINT corner{0, 0};
            ClientToScreen(dialog, &corner);
            EXPECT_EQ(r.left, corner.x);
            EXPECT_EQ(r.top, corner.y);
            // Enabled: Move, Minimize, Close, About.
            for (int i = 0; i < 4; ++i) win::testing::PressKey(popup, VK_DOWN);
            win::testing::PressKey(popup, VK_RETURN);
        });
        win::testing::PressKey(dialog, c.vk, c.modifiers);
        auto chosen = [&] { return !recorder.sysCommands.empty() && recorder.sysCommands.back() == kAppended; };
        EXPECT_TRUE(win::testing::PumpUntil(chosen, 2000));
        // SC_KEYMENU comes first, from the key itself. RecordingProc records it and returns FALSE,
        // which lets the default handling open the menu; the chosen item then follows as a second
        // system command.
        EXPECT_EQ(recorder.sysCommands, (std::vector<UINT>{SC_KEYMENU, kAppended}));
        EXPECT_FALSE(IsWindow(popup)) << "the menu window is gone once it is closed";
        EXPECT_TRUE(recorder.commands.empty()) << "the key did not press the button";
        // Destroyed in each round, while the recorder it points to is still in scope. The handle
        // stays in m_windows, where TearDown skips it.
        DestroyWindow(dialog);
    }
}

TEST_F(MenuTest, TrackPopupMenuByKeyboard) {
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, unsigned>> keys;  // key, and 1 when typed as a character
        UINT result;
    };
    // From no selection, the first Down lands on 501 and the second passes over the separator and
    // the grayed 502 to 503. A third wraps round to 501. Dismissing the menu yields 0.
    const Case cases[] = {
        {"Down skips the separator and the grayed item", {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, kLast},
        {"Up from nothing goes to the last item", {{VK_UP, 0}, {VK_RETURN, 0}}, kLast},
        {"Down wraps around", {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, kFirst},
        {"Escape dismisses", {{VK_DOWN, 0}, {VK_ESCAPE, 0}}, 0},
        {"a mnemonic chooses its only enabled item", {{'s', 1}}, kLast},
    };
    HWND owner = MakeOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog;
        HMENU menu = ThreeItemMenu();
        // TrackPopupMenu returns only when the menu closes, so the keys have to be queued before
        // the call.
        RunSoon([&] {
            HWND popup = win::testing::ActiveTopLevel();
            for (auto [key, typed] : c.keys) {
                if (typed) {
                    win::testing::TypeText(popup, std::string(1, static_cast<char>(key)));
                } else {
                    win::testing::PressKey(popup, key);
                }
            }
        });
        // TPM_RETURNCMD makes the return value the chosen id instead of a success flag.
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), static_cast<BOOL>(c.result));
        EXPECT_EQ(win::testing::ActiveTopLevel(), owner);
        DestroyMenu(menu);
    }
}

// Computes the item rectangles the mouse test aims at, so the font here has to match the one the
// popup is laid out with. The handle must be a live menu, since the looked-up menu is dereferenced
// at once.
win::menu::PopupLayout LayoutOf(HMENU menu) {
    HFONT font = CreateFontA(PointsToPixelHeight(8), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    win::menu::PopupLayout layout = win::menu::ComputePopupLayout(*win::menu::MenuFromHandle(menu), dc);
    // The old font goes back first, because a GDI object must not be deleted while it is selected
    // into a device context.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return layout;
}

// A COLORREF keeps red in the lowest byte, while the pixels compared here keep blue there. RGB(10,
// 20, 30) is 0x1E140A as a COLORREF and becomes 0x0A141E.
DWORD AsPixel(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

TEST_F(MenuTest, TrackPopupMenuByMouseHighlightsAndChoosesOrDismisses) {
    HWND owner = MakeOwner();
    HMENU menu = ThreeItemMenu();
    win::menu::PopupLayout layout = LayoutOf(menu);
    // Indexes 3 and 2 are the positions of Stop and Pause in ThreeItemMenu. The references point
    // into layout, which has to outlive the queued step.
    const RECT& last = layout.items[3];
    const RECT& grayed = layout.items[2];
    int x = (last.left + last.right) / 2;

    {
        Watchdog watchdog;
        RunSoon([&] {
            HWND popup = GetCapture();
            ASSERT_NE(popup, nullptr) << "the menu holds the mouse";
            win::testing::MouseMove(popup, x, (last.top + last.bottom) / 2);
            // Lets the popup repaint before its pixel is read.
            win::testing::PumpIdle();
            // Sampled close to the item's corner, to hit its background and not its text.
            EXPECT_EQ(win::testing::PixelAt(popup, last.left + 2, last.top + 2), AsPixel(GetSysColor(COLOR_HIGHLIGHT)))
                << "the item under the pointer is highlighted";
            win::testing::MouseDown(popup, x, (grayed.top + grayed.bottom) / 2);
            win::testing::MouseUp(popup, x, (grayed.top + grayed.bottom) / 2);
            win::testing::PumpIdle();
            EXPECT_TRUE(IsWindow(popup)) << "a click on a grayed item chooses nothing";
            win::testing::MouseDown(popup, x, (last.top + last.bottom) / 2);
            win::testing::MouseUp(popup, x, (last.top + last.bottom) / 2);
        });
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), static_cast<BOOL>(kLast));
    }
    {
        Watchdog watchdog;
        RunSoon([&] {
            HWND popup = GetCapture();
            ASSERT_NE(popup, nullptr);
            // Negative client coordinates lie above and to the left of the popup, outside all its
            // items.
            win::testing::MouseDown(popup, -20, -20);
            win::testing::MouseUp(popup, -20, -20);
        });
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 0) << "a click outside dismisses";
    }
    DestroyMenu(menu);
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceIsPostedAsCommand) {
    Watchdog watchdog;
    Recorder recorder;
    HWND dialog = Show(DialogWith({}), &recorder);
    ASSERT_NE(dialog, nullptr);
    HMENU menu = ThreeItemMenu();
    RunSoon([&] {
        HWND popup = win::testing::ActiveTopLevel();
        win::testing::PressKey(popup, VK_DOWN);
        win::testing::PressKey(popup, VK_RETURN);
    });
    // Without TPM_RETURNCMD the result only tells success; the choice itself travels as a
    // WM_COMMAND to the dialog.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, dialog, nullptr));
    EXPECT_TRUE(recorder.commands.empty()) << "the command is posted, not sent";
    EXPECT_TRUE(win::testing::PumpUntil([&] { return !recorder.commands.empty(); }, 2000));
    // A menu command has 0 in the high word of wParam, which equals BN_CLICKED, so RecordingProc
    // records it just like a button click.
    EXPECT_EQ(recorder.commands, std::vector<int>{static_cast<int>(kFirst)});
    DestroyMenu(menu);
}

}  // namespace
}  // namespace dialog_tests
