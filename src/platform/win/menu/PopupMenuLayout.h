// Where each item of a popup menu sits: one computation serves painting and
// hit-testing.
#pragma once

#include <vector>

#include "platform/win/Gdi.h"
#include "platform/win/menu/MenuTable.h"

namespace win::menu {

struct PopupLayout {
    std::vector<RECT> items;  // client coordinates, one per menu item
    SIZE size{};
    int checkLeft = 0;  // the check-mark column
    int textLeft = 0;
    int acceleratorRight = 0;
};

constexpr int kMenuBorder = 3;
constexpr int kMenuSeparatorHeight = 9;

// `dc` has the menu font selected.
PopupLayout ComputePopupLayout(const Menu& menu, HDC dc);
// The item under a client point, or -1.
int ItemAt(const PopupLayout& layout, POINT pt);

}  // namespace win::menu
