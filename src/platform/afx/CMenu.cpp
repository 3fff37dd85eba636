#include "platform/afx/CMenu.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/HandleMaps.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Resources.h"

namespace {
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

BOOL CMenu::LoadMenu(UINT id) {
    HMENU h = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<int>(id)));
    if (h == nullptr) {
        sys::DebugLogF("afx", "CMenu::LoadMenu: no menu %u", id);
        return FALSE;
    }
    return Attach(h);
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    return ::AppendMenuA(m_hMenu, flags, idOrSubmenu, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    return ::InsertMenuA(m_hMenu, position, flags, idOrSubmenu, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    int copied = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer(copied > 0 ? copied : 0);
    return text.GetLength();
}

int CMenu::GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const {
    return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
