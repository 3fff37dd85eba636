// The pictures of the program's icons, drawn at a given size (32 or 16).
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

namespace res {

std::vector<DWORD> DrawMainIcon(int size);     // 16 colours
std::vector<DWORD> DrawConvertIcon(int size);  // up to 256 colours
std::vector<DWORD> DrawStopIcon(int size);     // 16 colours
std::vector<DWORD> DrawOpenIcon(int size);     // 16 colours

}  // namespace res
