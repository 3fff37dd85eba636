// ShellExecuteA: opening a document, folder or URL with the desktop's default
// application (GIO).
#pragma once

#include "platform/base/ShowCommands.h"
#include "platform/base/WinTypes.h"

// The failure codes of ShellExecuteA; success is any value above 32.
constexpr int SE_ERR_FNF = 2;  // the file does not exist
constexpr int SE_ERR_PNF = 3;  // its folder does not exist
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_SHARE = 26;
constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
constexpr int SE_ERR_NOASSOC = 31;  // no application for it, or a verb we do not know

// `verb` "open" (or null or empty) opens `file`: a URL (anything with a
// scheme, "https://...", "mailto:...") as it is, or a path, absolute or
// relative to `directory` (the current folder when null), as a file:// URI.
// As Windows does for documents, `parameters` are not passed on. The result
// is an HINSTANCE-sized number: above 32 on success, otherwise one of the
// SE_ERR_ codes, or 0 for other failures: SE_ERR_NOASSOC says that no
// application is registered, SE_ERR_ASSOCINCOMPLETE that the registered one
// could not be started. An http or https URL whose scheme has no application
// of its own opens with the one for web pages (text/html). Applications are
// started as the desktop starts them: one that runs in a terminal gets a
// terminal emulator. `owner` and `show` are not used.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
