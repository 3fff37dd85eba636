// Menus: popup menus, a window's system menu, and TrackPopupMenu. Menus are
// drawn by the layer as overlays inside their owner's framebuffer.
#pragma once

#include <vector>

#include "platform/win/Window.h"

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_NONOTIFY = 0x0080;

// Sent to an open popup menu's window: the menu it shows.
constexpr UINT MN_GETHMENU = 0x01E1;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state, or (UINT)-1
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // (UINT)-1 for a submenu
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
// The window's own menu (Restore, Move, Minimize, Close...), opened with
// Alt+Space or Shift+F10; revert = TRUE restores the default items.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Runs a nested loop until an item is chosen or the menu is dismissed. With
// TPM_RETURNCMD the chosen id is returned and nothing is posted; otherwise
// WM_COMMAND (WM_SYSCOMMAND for the system menu) is posted to the owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
// Shows the system menu of a top-level window under its top-left corner.
void OpenSystemMenu(HWND topLevel);
