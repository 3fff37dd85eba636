// The user's special folders by their shell ids. On Linux they are the XDG
// user directories (~/.config/user-dirs.dirs), read fresh on every call.
#pragma once

#include <optional>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/system/HResult.h"

constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_MYMUSIC = 13;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder, without a trailing '/', into `path` (MAX_PATH bytes).
// CSIDL_MYMUSIC: the XDG music folder when it exists, else ~/Music when it
// exists, else the home folder; E_FAIL only without a home folder. CSIDL_PERSONAL: the XDG documents folder, else the
// home folder. CSIDL_DESKTOPDIRECTORY: the XDG desktop folder, else ~/Desktop.
// With CSIDL_FLAG_CREATE a missing folder is created. A folder whose path does
// not fit fails with E_FAIL; an id we do not know fails with E_INVALIDARG.
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);
