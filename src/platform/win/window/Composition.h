// What the input method composes, kept for the window it is composed for
// until that window reads it (platform/win/InputMethod.h).
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

namespace win::core {

void NoteComposition(HWND target, const std::string& text, int caret);
void ForgetComposition(HWND hwnd);

}  // namespace win::core
