// The window core opens the window's own menu (Alt+Space, Shift+F10) through
// its hook table; this fills that entry. The standard classes' registration
// calls it, so every window of a program that uses them has the menu.
#pragma once

namespace win::menu {

void InstallSystemMenuHook();

}  // namespace win::menu
