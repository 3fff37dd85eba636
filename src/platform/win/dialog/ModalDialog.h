// The modal loop shared by DialogBox and the message box.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/dialog/DialogState.h"

namespace win::dialog {

// Runs a modal dialog from a template; `beforeLoop` sees the dialog once it
// is shown, before the nested loop starts (it may already end it).
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param,
                       const std::function<void(HWND)>& beforeLoop);

// The modal dialogs whose loops are running, the outermost first.
std::vector<HWND> RunningModalDialogs();

}  // namespace win::dialog
