// What the dialog manager keeps for each dialog window, beside the window's
// own extra bytes (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER).
#pragma once

#include "platform/win/Dialog.h"
#include "platform/win/Gdi.h"

namespace win::dialog {

// A modal run in progress; the dialog points to it so that EndDialog and
// the dialog's destruction can end the loop.
struct ModalRun {
    bool ended = false;
    bool destroyed = false;
    INT_PTR result = 0;
    HWND owner = nullptr;
    bool ownerWasDisabledByUs = false;
};

struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{};
    int defaultId = 0;  // 0 until a default id is known
    HWND lastFocus = nullptr;
    HWND lastSeenFocus = nullptr;  // for focus moves the manager did not make (mouse)
    bool swallowNextSysChar = false;
    bool ended = false;
    INT_PTR result = 0;
    ModalRun* modal = nullptr;
};

// The state of a dialog window, or null for anything else.
DialogState* FindDialogState(HWND dialog);
// Made on the first message a dialog window receives.
DialogState& DialogStateOf(HWND dialog);
void ForgetDialogState(HWND dialog);

// A creation in progress: the dialog procedure and state are attached to the
// window on its very first message, before WM_NCCREATE reaches anyone.
struct PendingCreation {
    DLGPROC proc = nullptr;
    DialogState state;
};
void SetPendingCreation(PendingCreation* pending);
PendingCreation* TakePendingCreation();

// The dialog manager's keyboard (Tab, arrows, Enter, Escape, mnemonics) for
// every key message the loop takes; one step of the program's start-up.
void InstallDialogKeyboard();
void RegisterDialogClass();

// Round half away from zero, as MulDiv does.
int MulDivRound(int value, int numerator, int denominator);

// ---- dialog codes and styles of children -----------------------------------
LRESULT DialogCodeOf(HWND control, UINT vk = 0, MSG* msg = nullptr);
bool IsPushButtonCode(LRESULT code);
DWORD StyleOf(HWND hwnd);
bool IsShownAndEnabled(HWND control);  // by its own style bits, not its parents'
// The child of `dialog` that holds `hwnd` (itself, or an ancestor of it).
HWND DirectChildOf(HWND dialog, HWND hwnd);

// ---- focus and the default push button -------------------------------------
// Moves the focus as the dialog manager does: the default-button look follows
// the focus, and an edit's text is selected.
void SetDialogFocus(HWND dialog, HWND control);
// Gives the default look to the push button that now has the focus, or to the
// default id's button when the focus is elsewhere.
void UpdateDefaultButtonLook(HWND dialog, HWND focus);
int DefaultIdOf(HWND dialog);
// Keeps the control inside `dialog` that has the focus now, so that the
// focus goes back to it when the dialog is active again.
void RememberDialogFocus(HWND dialog);

}  // namespace win::dialog
