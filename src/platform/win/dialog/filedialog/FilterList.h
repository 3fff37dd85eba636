// The filter strings of OPENFILENAMEA, read into descriptions and patterns.
#pragma once

#include <vector>

#include "platform/win/dialog/filedialog/FileDialogInfo.h"

namespace win::filedialog {

// "Music\0*.mid;*.midi\0All\0*.*\0\0" -> two filters. Patterns are split on
// ';', blanks around them trimmed and empty ones dropped. A pair whose
// pattern part is missing ends the list, as Windows reads it.
std::vector<FileDialogFilter> ParseFilterList(const char* list);

// lpstrCustomFilter: one "description\0pattern\0" pair; none when its
// pattern part is empty.
std::vector<FileDialogFilter> ParseCustomFilter(const char* buffer, DWORD size);

}  // namespace win::filedialog
