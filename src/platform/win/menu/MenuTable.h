// Menu objects behind HMENU handles: a table with generation counts, so that
// a destroyed menu's handle is refused instead of reaching freed memory.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Menu.h"

namespace win::menu {

struct MenuItem {
    UINT id = 0;
    std::string text;  // '&' marks the mnemonic, '\t' starts the accelerator text
    UINT flags = 0;    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    HMENU submenu = nullptr;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)) && !IsSeparator(); }
};

struct Menu {
    std::vector<MenuItem> items;
    bool isPopup = false;
    HWND systemMenuOf = nullptr;  // the window whose system menu this is
};

Menu* MenuFromHandle(HMENU handle);
HMENU NewMenu(bool popup);
// Index of the item named by id (MF_BYCOMMAND) or position (MF_BYPOSITION),
// or -1; by command, submenus are searched too and `owner` names where the
// item was found.
int FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner);

// The text before the tab, and the accelerator text after it.
std::string LabelPart(const std::string& text);
std::string AcceleratorPart(const std::string& text);
// The mnemonic letter of an item's label, lower-cased, or 0.
int MnemonicLetter(const std::string& text);

}  // namespace win::menu
