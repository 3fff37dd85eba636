// What a screen reader is told of each control of a dialog: its role, its
// name (its caption, or the label a person reads as its name), its states and
// content, from the controls' own answers. Headless.
#include "DialogTestSupport.h"
#include "platform/win/dialog/accessibility/WindowDescription.h"

namespace dialog_tests {
namespace {

using display::AccessibleDescription;
using display::AccessibleRole;

class WindowDescriptionTest : public DialogTest {};

// One dialog serves the whole test: it is filled and given its focus first, then the table checks
// role, name and states, and the checks after it cover content.
TEST_F(WindowDescriptionTest, EachControlHasItsRoleNameAndStates) {
    // The positions decide the names. Label 10 ends at x 35, just left of edit 11 at 40; label 12
    // ends at y 28, just above edit 13 at 29. "Too far" ends at x 25 while the combo box starts at
    // 85, with only the empty label 15 between them. Moving a control can change which label names
    // its neighbour.
    HWND dialog = Show(DialogWith({
        Item(10, WC_STATIC, "&Name:", SS_LEFT, 5, 5, 30, 8),
        Item(11, WC_EDIT, "Ada", WS_TABSTOP | WS_BORDER, 40, 4, 80, 12),
        Item(12, WC_STATIC, "Folder", SS_LEFT, 5, 20, 60, 8),
        Item(13, WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_READONLY, 5, 29, 80, 12),
        Item(14, WC_STATIC, "Too far", SS_LEFT, 5, 50, 20, 8),
        Item(15, WC_STATIC, "", SS_LEFT, 60, 50, 20, 8),
        Item(16, WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_TABSTOP, 85, 49, 60, 40),
        Item(17, WC_BUTTON, "&Loop", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 70, 50, 10),
        Item(18, WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 70, 40, 14),
        Item(19, WC_BUTTON, "Stop", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 105, 70, 40, 14),
        Item(20, WC_STATIC, "A&B", SS_LEFT | SS_NOPREFIX, 5, 90, 30, 8),
        Item(21, TRACKBAR_CLASS, "", TBS_HORZ | WS_TABSTOP, 40, 90, 80, 14),
    }));
    ASSERT_NE(dialog, nullptr);
    SendDlgItemMessageA(dialog, 16, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("One"));
    SendDlgItemMessageA(dialog, 16, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Two"));
    // Index 1 is "Two", which is expected below both as the selected item and, for want of a
    // label, as the name.
    SendDlgItemMessageA(dialog, 16, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(dialog, 17, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(dialog, 21, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendDlgItemMessageA(dialog, 21, TBM_SETPOS, TRUE, 3);
    // Gives edit 11 StateFocused, while edit 13 shows that the state is not reported for a control
    // without the focus.
    SetFocus(GetDlgItem(dialog, 11));

    using namespace display;
    const struct {
        int id;
        AccessibleRole role;
        // The & that marks a shortcut is dropped, so "&Loop" becomes "Loop". Label 20 has
        // SS_NOPREFIX, so its & is ordinary text and stays, also in the slider's name.
        const char* name;
        // States that must all be set. A state listed neither here nor in hasNot is not checked.
        unsigned has;
        // States that must all be clear. The disabled button 19 has WS_TABSTOP and still must not
        // count as focusable.
        unsigned hasNot;
    } cases[] = {
        {10, AccessibleRole::Label, "Name:", StateEnabled | StateShowing, StateFocusable},
        // Named by the label on its left; the label above names the next.
        {11, AccessibleRole::Edit, "Name:", StateFocused | StateFocusable | StateEditable, 0},
        {13, AccessibleRole::Edit, "Folder", StateFocusable, StateEditable | StateFocused},
        // An empty label names nothing, a far one neither: the entry shown does.
        {16, AccessibleRole::ComboBox, "Two", StateFocusable, StateExpanded},
        {17, AccessibleRole::CheckBox, "Loop", StateChecked | StateFocusable, StateDefault},
        {18, AccessibleRole::PushButton, "OK", StateDefault | StateFocusable | StateEnabled, StateChecked},
        {19, AccessibleRole::PushButton, "Stop", StateShowing, StateEnabled | StateFocusable},
        {20, AccessibleRole::Label, "A&B", StateEnabled, 0},
        {21, AccessibleRole::Slider, "A&B", StateFocusable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AccessibleDescription d;
        ASSERT_TRUE(win::dialog::DescribeWindow(GetDlgItem(dialog, c.id), false, &d));
        EXPECT_EQ(d.role, c.role);
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.states & c.has, c.has);
        EXPECT_EQ(d.states & c.hasNot, 0u);
    }

    AccessibleDescription edit;
    win::dialog::DescribeWindow(GetDlgItem(dialog, 11), false, &edit);
    EXPECT_EQ(edit.text, "Ada");
    AccessibleDescription combo;
    win::dialog::DescribeWindow(GetDlgItem(dialog, 16), false, &combo);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(combo.items, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(combo.selectedItem, 1);
    AccessibleDescription slider;
    win::dialog::DescribeWindow(GetDlgItem(dialog, 21), false, &slider);
    EXPECT_EQ(slider.value, 3);
    EXPECT_EQ(slider.maximum, 10);
    AccessibleDescription box;
    win::dialog::DescribeWindow(dialog, false, &box);
    EXPECT_EQ(box.role, AccessibleRole::Dialog);
    // The same window is described again with only the flag changed, so the flag alone turns
    // Dialog into Alert.
    win::dialog::DescribeWindow(dialog, true, &box);
    EXPECT_EQ(box.role, AccessibleRole::Alert);
    // A handle that belongs to no window makes the call return false.
    EXPECT_FALSE(win::dialog::DescribeWindow(reinterpret_cast<HWND>(0x7777), false, &box)) << "a window that is gone";
}

}  // namespace
}  // namespace dialog_tests
