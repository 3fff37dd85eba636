// CMenu owns its menu; the wrappers GetSubMenu hands out are temporaries that
// leave the menu alone.
#include "AfxTestSupport.h"

namespace afx_tests {
namespace {

class CMenuTest : public AfxTest {};

TEST_F(CMenuTest, ItemsAreReadBackAndTheOwnerDestroysItsMenu) {
    HMENU handle = nullptr;
    HMENU subHandle = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        handle = menu.m_hMenu;
        CMenu sub;
        ASSERT_TRUE(sub.CreatePopupMenu());
        sub.AppendMenu(MF_STRING, 301, "&Inner");
        // Without Detach, sub's destructor, which runs before menu's, would destroy a submenu
        // still attached to the outer menu.
        subHandle = sub.Detach();  // the outer menu owns it now
        menu.AppendMenu(MF_STRING, 101, "&Play");
        menu.AppendMenu(MF_SEPARATOR);
        // With MF_POPUP the id argument carries the submenu's handle.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), "More");

        EXPECT_EQ(menu.GetMenuItemCount(), 3);
        EXPECT_EQ(menu.GetMenuItemID(0), 101u);
        CString text;
        // The length counts the ampersand, so "&Play" gives 5.
        EXPECT_EQ(menu.GetMenuString(101, text, MF_BYCOMMAND), 5);
        EXPECT_EQ(text, "&Play");
        CMenu* more = menu.GetSubMenu(2);
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->m_hMenu, subHandle);
        EXPECT_EQ(more->GetMenuItemID(0), 301u);
        // Position 0 is a plain command and has no submenu.
        EXPECT_EQ(menu.GetSubMenu(0), nullptr);
        // The pointer in more must not be used after this, so the next check goes through the
        // handle.
        AfxReleaseTemporaryObjects();
        EXPECT_TRUE(IsMenu(subHandle)) << "releasing the temporary left the submenu alone";
    }
    EXPECT_FALSE(IsMenu(handle));
}

}  // namespace
}  // namespace afx_tests
