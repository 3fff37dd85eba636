// Dialogs from templates laid out in dialog units of their font, the dialog
// manager (keyboard navigation, default button, Enter and Escape), modal
// loops and message boxes.
#pragma once

#include <vector>

#include "platform/win/Window.h"

// ---- dialog styles ---------------------------------------------------------
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// The class of dialog windows.
constexpr const char* WC_DIALOG = "#32770";

// One control of a template. Coordinates are dialog units. For an icon static
// (SS_ICON) the text names the icon resource as "#<id>".
struct DialogItemTemplate {
    int id = -1;
    const char* className = "";  // "Button", "Static", "Edit", "ComboBox", "msctls_trackbar32"
    const char* text = "";
    DWORD style = 0;             // WS_CHILD | WS_VISIBLE are added by the dialog manager
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    const char* caption = "";
    const char* fontFace = "MS Shell Dlg";
    int pointSize = 8;
    std::vector<DialogItemTemplate> items;
};

// ---- creating and running dialogs ------------------------------------------
// Templates are looked up by resource id (MAKEINTRESOURCE) in the module's
// resources. A modal dialog disables its owner, runs a nested loop until
// EndDialog, and re-enables the owner.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog manager's keyboard handling; true when the message was used.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// The modal dialog now running its loop on top of the others, or null.
HWND GetTopModalWindow();

// A hook that sees the next window created on this thread before it
// receives any message; it is cleared once it has run. The application
// framework uses it to attach its objects to dialogs and their windows.
using WindowCreateHook = void (*)(HWND hwnd, void* context);
void SetNextWindowCreateHook(WindowCreateHook hook, void* context);

// ---- dialog manager messages -----------------------------------------------
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;

constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- message boxes ---------------------------------------------------------
// A real modal dialog with the icon, the text and the buttons asked for.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
