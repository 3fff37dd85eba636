// The window core opens the window's own menu (Alt+Space, Shift+F10) through
// its hook table; this fills that entry, at the program's start-up.
#pragma once

namespace win::menu {

void InstallSystemMenuHook();

}  // namespace win::menu
