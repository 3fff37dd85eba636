// The registry as the program reads it: HKEY_CLASSES_ROOT only, and in it
// what stands for the desktop's web browser. The class of ".htm" is the
// desktop's default handler for text/html (its desktop file id), and that
// class's "shell\open\command" is the handler's command line, with its file
// and URL field codes (%u, %U, %f, %F) shown as %1; a handler that runs in a
// terminal has no such key. Key paths use '\', as
// the registry's do, and are compared without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/system/LastError.h"

using PHKEY = HKEY*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;
constexpr LONG ERROR_MORE_DATA = 234;

// ERROR_FILE_NOT_FOUND for a key that does not exist; only HKEY_CLASSES_ROOT
// (or a key opened below it) can be opened from.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Only the default value (name null or empty) exists; it is a REG_SZ whose
// size counts the terminator. With `data` too small: ERROR_MORE_DATA and the
// size needed in *size.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

namespace sys {
// A desktop entry's Exec line as a Windows class's open command: %u, %U, %f
// and %F become %1, "%%" becomes "%", and the other field codes are dropped.
std::string OpenCommandOfExecLine(const std::string& exec);
}  // namespace sys
