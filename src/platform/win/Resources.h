// The program's resources: data compiled into the program and registered
// with the layer at start-up, then loaded by id as a Windows module's are.
#pragma once

#include <string>
#include <vector>

#include "platform/win/DialogTemplate.h"
#include "platform/win/Gdi.h"

// ---- system icons and cursors (null instance) ------------------------------
inline LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCSTR IDI_ERROR = IDI_HAND;
inline LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCSTR IDC_NO = MAKEINTRESOURCE(32648);
inline LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);

HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;
// Icons and cursors at the size asked for (0 = their default size).
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// A menu resource: popups hold items; an item with id 0 and no text is a
// separator.
struct MenuItemTemplate {
    UINT id = 0;
    std::string text;
    UINT flags = 0;
    std::vector<MenuItemTemplate> popup;  // non-empty for a popup
};
struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

namespace win::resources {

// Registration, done once at start-up by the program's resource module.
// The data must outlive the program (static storage).
void RegisterDialog(int id, const DialogTemplate* tmpl);
void RegisterBitmap(int id, int width, int height, const DWORD* rgb);  // 0x00RRGGBB, top row first
void RegisterIcon(int id, std::vector<IconImage> images);
void RegisterCursor(int id, IconImage image, int hotX, int hotY);
void RegisterString(int id, const char* text);
void RegisterMenu(int id, const MenuTemplate* tmpl);
// Tests take resources away to reach the paths where one is missing.
void UnregisterBitmap(int id);

// The desktop theme's name for a system cursor ("default", "text",
// "pointer", ...), or null for a cursor made from the program's pixels.
const char* SystemCursorThemeName(HCURSOR cursor);

// Whether an icon or cursor is one of the shared handles that LoadIconA,
// LoadCursorA and LoadImageA hand out. As Windows does for shared icons,
// DestroyIcon should leave such a handle alone (the loaders also recreate a
// shared handle that was destroyed anyway).
bool IsSharedIcon(HICON icon);

}  // namespace win::resources
