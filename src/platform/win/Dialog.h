// Dialogs from templates laid out in dialog units of their font, the dialog
// manager (keyboard navigation, default button, Enter and Escape), modal
// loops and message boxes.
#pragma once

#include <functional>
#include <string>

#include "platform/win/DialogTemplate.h"
#include "platform/win/Window.h"

// The class of dialog windows.
constexpr const char* WC_DIALOG = "#32770";

// ---- creating and running dialogs ------------------------------------------
// From a template (FindDialogTemplate looks one up by resource id). A modal
// dialog disables its owner, runs a nested loop until EndDialog, and
// re-enables the owner.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog manager's keyboard handling; true when the message was used.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// The modal dialog now running its loop on top of the others, or null.
HWND GetTopModalWindow();

// ---- dialog manager messages -----------------------------------------------
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// ---- message boxes ---------------------------------------------------------
// A real modal dialog with the icon, the text and the buttons asked for.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace win {
// A message box as it appears: its window, the top-level window it is shown
// over (null when none), its caption, text and MB_ type.
struct MessageBoxReport {
    HWND box = nullptr;
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    unsigned type = 0;
};
// Where a program that runs without a person to read its boxes (a
// conversion from the command line) hears of each one: the sink is called
// as the box appears, before its loop runs, and may post the box its answer.
// One sink at a time; null removes it.
void SetMessageBoxSink(std::function<void(const MessageBoxReport&)> sink);
}  // namespace win
