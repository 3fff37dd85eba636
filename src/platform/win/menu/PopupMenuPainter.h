// The classic look of a popup menu, drawn from its items, its layout and the
// selected index alone.
#pragma once

#include "platform/win/menu/PopupMenuLayout.h"

namespace win::menu {

// `dc` has the menu font selected.
void PaintPopupMenu(HDC dc, const Menu& menu, const PopupLayout& layout, int selected);

}  // namespace win::menu
