/*
 * Checks drop-down lists: how they open and close, how a choice is made by mouse or keyboard, and
 * which notices the parent gets in which order. Tests fill a combo box, act on it through
 * simulated input or messages, and compare its selection with the recorded notices. The open list
 * is a window of its own, found by its place on the screen, and rows in it are clicked by computed
 * positions. Notices add up over a whole test, so the expected lists cover everything since the
 * combo box was made.
 */
#include "ControlTestWindow.h"

namespace controls_test {
namespace {

using win::testing::MouseDown;
using win::testing::MouseUp;

class ComboBoxTest : public ControlTest {
protected:
    HWND MakeCombo(DWORD style = CBS_DROPDOWNLIST,
                   std::initializer_list<const char*> items = {"alpha", "beta", "gamma"}) {
        // The height of 120 is that of the box with its list open; the closed window is much
        // lower.
        HWND combo = Create(WC_COMBOBOX, "", style | WS_TABSTOP | WS_VSCROLL, 10, 10, 120, 120);
        for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return combo;
    }
    int Selection(HWND combo) const { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
    bool Dropped(HWND combo) const { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // The popup list: the window just below the closed box on the screen.
    HWND DropList(HWND combo) const {
        // Only meaningful while the list is open. With it closed, the point 4 pixels below the box
        // hits whatever window lies there, which is why a test first checks that the box has
        // dropped.
        RECT box;
        GetWindowRect(combo, &box);
        return WindowFromPoint(POINT{box.left + 20, box.bottom + 4});
    }
    int ItemHeight(HWND combo) const {
        RECT box;
        GetWindowRect(combo, &box);
        // Derived from the closed box, which is 6 pixels taller than a row: a 24 pixel box means
        // rows of 18. If the control's layout changes, this has to change with it.
        return box.bottom - box.top - 6;
    }
    void ClickItem(HWND list, int index, int itemHeight) {
        // The middle of the row, counted from the first visible one rather than from the first
        // item. With rows of 18, index 2 gives 1 + 36 + 9 = 46.
        const int y = 1 + index * itemHeight + itemHeight / 2;
        MouseDown(list, 20, y);
        Pump();
        MouseUp(list, 20, y);
        Pump();
    }
    std::vector<WORD> SelectionNotices() const {
        std::vector<WORD> out;
        // Keeps the order but drops other codes, such as those for focus changes, so the tests can
        // compare exact sequences.
        for (WORD code : Commands())
            if (code == CBN_SELCHANGE || code == CBN_SELENDOK || code == CBN_SELENDCANCEL || code == CBN_CLOSEUP ||
                code == CBN_DROPDOWN)
                out.push_back(code);
        return out;
    }
};

TEST_F(ComboBoxTest, WindowIsAsTallAsTheClosedBoxAndRemembersTheDroppedHeight) {
    HWND combo = MakeCombo();
    RECT window;
    GetWindowRect(combo, &window);
    EXPECT_LT(window.bottom - window.top, 40);
    RECT dropped;
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The full height given at creation, although the window itself is now under 40.
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
}

TEST_F(ComboBoxTest, MousePickOfAnotherItemSendsSelChangeThenEndOkThenCloseUp) {
    HWND combo = MakeCombo();
    // Setting the selection from the program sends no notice, so the sequence below starts with
    // CBN_DROPDOWN.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Click(combo, 60, 8);
    ASSERT_TRUE(Dropped(combo));
    HWND list = DropList(combo);
    ASSERT_TRUE(list);
    // If the list had not appeared where it is looked for, the click would go to the wrong window.
    ASSERT_NE(list, combo);
    ClickItem(list, 2, ItemHeight(combo));
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 2);
    EXPECT_EQ(Text(combo), "gamma");
    EXPECT_EQ(SelectionNotices(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), combo);
}

TEST_F(ComboBoxTest, PickingTheSelectedItemAgainSendsNoSelChange) {
    HWND combo = MakeCombo();
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    Click(combo, 60, 8);
    ClickItem(DropList(combo), 1, ItemHeight(combo));
    EXPECT_EQ(Selection(combo), 1);
    // Confirming the same item still counts as accepted; only the change notice is left out.
    EXPECT_EQ(SelectionNotices(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, EscapeAndClickOutsideCancelAnOpenList) {
    HWND combo = MakeCombo();
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Focus(combo);
    Press(VK_F4);
    ASSERT_TRUE(Dropped(combo));
    // While the list is open the combo box claims all keys, or a dialog would take Escape and
    // Enter for itself.
    EXPECT_TRUE(SendMessageA(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 0) << "the highlight moved, the selection did not";

    Click(combo, 60, 8);
    ASSERT_TRUE(Dropped(combo));
    Click(combo, 200, 150);  // on the parent, far from the list
    EXPECT_FALSE(Dropped(combo));
    // Two rounds, one ended by Escape and one by the outside click, and each gives the same three
    // notices. The Down key in the first round adds none.
    EXPECT_EQ(SelectionNotices(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN,
                                                     CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeyboardChangesSelectionButTheProgramsSetCurSelDoesNotNotify) {
    HWND combo = MakeCombo();
    Focus(combo);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(SelectionNotices().empty());

    Press(VK_DOWN);
    EXPECT_EQ(Selection(combo), 1);
    Press(VK_END);
    EXPECT_EQ(Selection(combo), 2);
    Press(VK_DOWN);  // already last: no change, no notice
    Type("a");       // typed letter: next item starting with it
    EXPECT_EQ(Selection(combo), 0);
    // Three changes: Down from 0 to 1, End to 2, and the letter back to 0. The Down at the last
    // item adds nothing.
    EXPECT_EQ(SelectionNotices(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));

    Press(VK_DOWN, display::ModAlt);
    ASSERT_TRUE(Dropped(combo));
    Press(VK_DOWN);
    // Enter accepts the highlighted row. The list opened on item 0, so one Down leads to 1.
    Press(VK_RETURN);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), 1);
}

TEST_F(ComboBoxTest, ItemsAreKeptSortedFoundWithoutCaseAndCarryData) {
    // Sorting ignores case, giving Apple, fig, pear; by character code "Apple" would also come
    // first, but the searches below show that case does not count.
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, {"pear", "Apple", "fig"});
    char text[16] = {};
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Apple");
    // The length of "pear" without its terminator.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 2, 0), 4);
    // Starting at -1 searches from the first item. The exact search wants the whole text, so "fi"
    // does not find "fig".
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), CB_ERR);

    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 0);
    SendMessageA(combo, CB_SETITEMDATA, 1, 0xBEEF);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 0xBEEF);
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 9, 1), CB_ERR);

    // The selection follows its item when others come and go.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);  // fig
    // CB_INSERTSTRING puts the item where it is told, even in a sorted list. "fig" moves from 1 to
    // 2 and takes its selection and data along.
    SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("kiwi"));
    EXPECT_EQ(Selection(combo), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 0xBEEF);
    // Deleting the selected item leaves nothing selected instead of passing the selection to a
    // neighbour.
    SendMessageA(combo, CB_DELETESTRING, 2, 0);
    EXPECT_EQ(Selection(combo), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
}

TEST_F(ComboBoxTest, SetCurSelOutOfRangeClearsAndFails) {
    HWND combo = MakeCombo();
    struct Case {
        int index;
        LRESULT result;
        int selection;
    };
    // The cases share one combo box and their order matters: 3 is one past the last item and must
    // clear the 1 chosen before it, and -1 clears the 2. Clearing by -1 also returns CB_ERR,
    // though it did what was asked.
    for (const Case& c : {Case{1, 1, 1}, Case{3, CB_ERR, -1}, Case{2, 2, 2}, Case{-1, CB_ERR, -1}}) {
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(c.index), 0), c.result) << c.index;
        EXPECT_EQ(Selection(combo), c.selection) << c.index;
    }
    EXPECT_TRUE(SelectionNotices().empty());
}

TEST_F(ComboBoxTest, DisabledComboDoesNotOpen) {
    HWND combo = MakeCombo();
    EnableWindow(combo, FALSE);
    Click(combo, 60, 8);
    // Sent directly, past the focus, so the control itself has to refuse the keys.
    SendMessageA(combo, WM_KEYDOWN, VK_F4, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(Dropped(combo));
    EXPECT_EQ(Selection(combo), CB_ERR);
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(ComboBoxTest, LongListScrollsByWheelAndKeysAndPicksWhatIsShown) {
    HWND combo = Create(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 90);
    for (int i = 0; i < 20; ++i) {
        // The string is gone at the end of each round, so the combo box has to keep its own copy.
        const std::string text = "item " + std::to_string(i);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Click(combo, 40, 8);
    HWND list = DropList(combo);
    ASSERT_TRUE(list);
    RECT listRect;
    GetWindowRect(list, &listRect);
    EXPECT_LE(listRect.bottom - listRect.top, 90) << "no taller than the dropped height";

    win::testing::MouseWheel(list, 20, 10, -120);  // one notch towards the user: three rows down
    Pump();
    // Row 0 is the topmost one shown. After scrolling by three rows that is item 3, so a control
    // that ignored the scroll position would pick item 0.
    ClickItem(list, 0, ItemHeight(combo));
    EXPECT_EQ(Selection(combo), 3);

    Focus(combo);
    Press(VK_F4);
    // End moves to item 19, far below the visible rows, and Enter must take it all the same.
    Press(VK_END);
    Press(VK_RETURN);
    EXPECT_EQ(Selection(combo), 19);
}

}  // namespace
}  // namespace controls_test
