/*
 * Builds a menu from a registered template by walking its items depth first and making a popup for
 * each item that has children. If anything fails along the way, each level destroys the menu it
 * created and reports the failure upwards, so the caller gets a complete menu or null.
 */
#include "platform/win/Menu.h"
#include "platform/win/resources/ResourceRegistry.h"

namespace {

bool AppendTemplateItem(HMENU menu, const MenuItemTemplate& item) {
    if (!item.popup.empty()) {
        HMENU popup = CreatePopupMenu();
        if (popup == nullptr) {
            return false;
        }
        for (const MenuItemTemplate& child : item.popup) {
            if (!AppendTemplateItem(popup, child)) {
                DestroyMenu(popup);
                return false;
            }
        }
        // The popup's handle takes the place of the id, so an id on an item with children goes
        // unused. Until this call succeeds the popup belongs to no menu, hence the cleanup on
        // failure.
        if (!AppendMenuA(menu, item.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), item.text.c_str())) {
            DestroyMenu(popup);
            return false;
        }
        return true;
    }
    // An item with neither id nor text becomes a separator, and its flags are ignored.
    if (item.id == 0 && item.text.empty()) {
        return AppendMenuA(menu, MF_SEPARATOR, 0, nullptr) != FALSE;
    }
    return AppendMenuA(menu, item.flags | MF_STRING, item.id, item.text.c_str()) != FALSE;
}

}  // namespace

// The layer has no system menus to load, so a null instance reads the
// program's.
HMENU LoadMenuA(HINSTANCE /*instance*/, LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    const MenuTemplate* tmpl = win::resources::detail::FindMenu(win::resources::detail::ResourceIdFromName(name));
    if (tmpl == nullptr) {
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    for (const MenuItemTemplate& item : tmpl->items) {
        if (!AppendTemplateItem(menu, item)) {
            DestroyMenu(menu);
            return nullptr;
        }
    }
    return menu;
}
