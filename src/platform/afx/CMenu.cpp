/*
 * Wraps menu handles under the same ownership scheme as CDC: Attach and Detach keep the map of
 * permanent owners, and FromHandle falls back to a temporary wrapper. Destroying an object that
 * still holds a handle destroys the menu.
 */
#include "platform/afx/CMenu.h"

#include "platform/afx/HandleMaps.h"
#include "platform/system/DebugLog.h"

namespace {
// Only clears the handle, so that ~CMenu finds nothing to destroy in a wrapper that did not own
// its menu.
void detachMenu(CMenu* menu) { menu->m_hMenu = nullptr; }
using MenuMap = afx::detail::HandleMap<HMENU, CMenu, &detachMenu>;
}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU h) {
    if (h == nullptr) return nullptr;
    if (CMenu* owner = MenuMap::Instance().LookupPermanent(h)) return owner;
    return MenuMap::Instance().TemporaryFor(h, [](HMENU handle) {
        CMenu* menu = new CMenu;
        menu->m_hMenu = handle;
        return menu;
    });
}

BOOL CMenu::Attach(HMENU h) {
    if (h == nullptr) return FALSE;
    if (m_hMenu != nullptr) {
        sys::DebugLog("afx", "CMenu::Attach: the object already holds a menu");
        return FALSE;
    }
    m_hMenu = h;
    MenuMap::Instance().SetPermanent(h, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h != nullptr) MenuMap::Instance().RemovePermanent(h, this);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    // Detaching first takes the handle out of the map before it becomes invalid, and makes a
    // second DestroyMenu return FALSE.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    return ::AppendMenuA(m_hMenu, flags, idOrSubmenu, text);
}
// The submenu belongs to its parent menu, so the result is not for the caller to delete.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    // The size counts the terminator: a text of 5 characters needs 6. GetBuffer leaves room for
    // it.
    int copied = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    // GetBuffer does not shrink a longer old text, so the length is cut to what was copied.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
    return text.GetLength();
}
