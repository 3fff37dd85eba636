// Each window's own menu, made on first use with the default items, grayed
// according to what the window's styles allow.
#include <unordered_map>

#include "platform/win/menu/MenuTable.h"
#include "platform/win/menu/SystemMenuHook.h"
#include "platform/win/window/WindowHooks.h"

namespace win::menu {

namespace {

// One menu per window, created when GetSystemMenu is first asked for it.
std::unordered_map<HWND, HMENU>& SystemMenus() {
    static std::unordered_map<HWND, HMENU> menus;
    return menus;
}

// Windows that are gone leave their menus behind; drop them on the next use.
void ForgetDestroyedWindows() {
    auto& menus = SystemMenus();
    for (auto it = menus.begin(); it != menus.end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            // Erasing invalidates this iterator, so the loop continues from the one erase returns.
            it = menus.erase(it);
        } else {
            ++it;
        }
    }
}

HMENU MakeDefaultSystemMenu(HWND hwnd) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Marks the menu so that TrackPopupMenu refreshes its states and reports choices as
    // WM_SYSCOMMAND.
    MenuFromHandle(menu)->systemMenuOf = hwnd;
    return menu;
}

}  // namespace

// Works by command id, so items the program has removed are skipped and its own additions are left
// alone. A maximized window with all three style bits keeps Restore and Minimize enabled, while
// Move, Size and Maximize turn gray. Close is not touched.
void UpdateSystemMenuStates(HWND hwnd, HMENU menu) {
    auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
    bool minimized = IsIconic(hwnd) != FALSE;
    bool maximized = IsZoomed(hwnd) != FALSE;
    auto gray = [menu](UINT id, bool grayed) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
    };
    gray(SC_RESTORE, !(minimized || maximized));
    gray(SC_MOVE, maximized);
    gray(SC_SIZE, !(style & WS_THICKFRAME) || minimized || maximized);
    gray(SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || minimized);
    gray(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || maximized);
}

// Must run before the window core can open this menu through its hook table.
void InstallSystemMenuHook() { win::core::Hooks().openSystemMenu = ::OpenSystemMenu; }

}  // namespace win::menu

using namespace win::menu;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) return nullptr;
    ForgetDestroyedWindows();
    auto& menus = SystemMenus();
    auto it = menus.find(hwnd);
    if (revert) {
        // As Windows does, reverting drops the program's changes and answers null.
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    // The program may have destroyed the menu through its handle; a new default one then replaces
    // the stale entry.
    if (it != menus.end() && IsMenu(it->second)) return it->second;
    HMENU menu = MakeDefaultSystemMenu(hwnd);
    UpdateSystemMenuStates(hwnd, menu);
    menus[hwnd] = menu;
    return menu;
}
