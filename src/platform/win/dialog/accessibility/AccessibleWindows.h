// The window system as the desktop's screen readers see it: every window
// described from its class, style and text, and from what its control answers,
// as a screen reader on Windows learns of standard controls from their
// messages.
#pragma once

#include "platform/win/Window.h"

namespace win::dialog {

// Hands the description of windows to every display that shows them.
void InstallAccessibleWindows();
// The message box `box` is read out as an alert.
void MarkAsAlert(HWND box);

}  // namespace win::dialog
