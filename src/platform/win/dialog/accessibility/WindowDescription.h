// What one window is to a screen reader: its role, name, states and content,
// worked out from what the window system and its control say of it.
#pragma once

#include "platform/display/Accessibility.h"
#include "platform/win/Window.h"

namespace win::dialog {

// False for a window that is gone. `alert`: the window is a message box.
bool DescribeWindow(HWND hwnd, bool alert, display::AccessibleDescription* out);

// A caption with its mnemonic marks taken out ("&Open" reads "Open").
std::string WithoutMnemonics(const std::string& caption);

}  // namespace win::dialog
