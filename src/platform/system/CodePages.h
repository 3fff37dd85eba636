// Conversions between the program's 8-bit text and the UTF-16 of the COM
// calls. The ANSI code page of this platform is UTF-8.
#pragma once

#include "platform/base/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// As on Windows: a source length of -1 includes the terminator; a
// destination size of 0 asks for the size needed. Returns the number of
// units written (or needed), 0 on failure (a destination too small, an
// unknown code page). Text that is not valid UTF-8 converts each bad byte
// to U+FFFD, as Windows does without MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, char16_t* destination,
                        int destinationSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceLength, char* destination,
                        int destinationSize, const char* defaultChar, BOOL* usedDefault);
