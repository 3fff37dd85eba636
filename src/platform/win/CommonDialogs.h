// The common file dialogs: GetOpenFileNameA and GetSaveFileNameA. The chooser
// is the display's (GTK's file chooser on the desktop); paths are UTF-8 with
// '/' as separator.
#pragma once

#include "platform/base/WinTypes.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of "description\0patterns\0", ended by an empty description;
    // patterns are separated by ';'.
    LPCSTR lpstrFilter = nullptr;
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;  // 1-based; 0 selects the custom filter
    // In: the name proposed ("*.*" or empty for none; a path gives the folder
    // too). Out: the chosen full path.
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name part of the path
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;  // null: "Open" or "Save As"
    DWORD Flags = 0;
    WORD nFileOffset = 0;     // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;  // out: where the extension starts (after the dot)
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;  // not called
    LPCSTR lpTemplateName = nullptr;   // not used
    void* pvReserved = nullptr;
    DWORD dwReserved = 0;
    DWORD FlagsEx = 0;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;

// The size older programs pass: the structure up to lpTemplateName, as it
// was on 32-bit Windows before pvReserved was added. Accepted as Windows does.
constexpr DWORD OPENFILENAME_SIZE_VERSION_400A = 76;

constexpr DWORD OFN_READONLY = 0x00000001;  // out: always cleared (no read-only box)
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError codes.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when a file was chosen: lpstrFile, lpstrFileTitle, nFileOffset,
// nFileExtension and nFilterIndex are filled in. FALSE when the person
// cancelled (CommDlgExtendedError() is 0) or on an error. The owner's
// top-level window is disabled while the dialog runs. Without
// OFN_NOCHANGEDIR the current folder becomes the chosen file's, as on Windows.
BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
// As GetOpenFileNameA. lpstrDefExt is appended to a chosen name that has no
// extension; OFN_OVERWRITEPROMPT asks before an existing file is replaced.
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
// The error of the last file dialog on this thread, 0 after success or a cancel.
DWORD CommDlgExtendedError();
