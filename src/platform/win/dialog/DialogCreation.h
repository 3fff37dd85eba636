// Building a dialog window and its controls from a template.
#pragma once

#include "platform/win/dialog/DialogState.h"

namespace win::dialog {

// Creates the dialog and its controls and runs WM_INITDIALOG. A modal dialog
// (modal != null) is left hidden for its loop to show; a modeless one is
// shown when the template asks for WS_VISIBLE. Null on failure.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param,
                              ModalRun* modal);

}  // namespace win::dialog
