// The window procedure of the dialog class: the dialog procedure first, then
// the dialog's own defaults.

#include "platform/win/Controls.h"
#include "platform/base/AsciiCase.h"
#include "platform/win/dialog/DialogState.h"
#include "platform/win/window/WindowHooks.h"

namespace win::dialog {

namespace {

// Messages whose answer is the dialog procedure's return value itself rather
// than what it put at DWLP_MSGRESULT.
bool ResultIsReturnValue(UINT msg) {
    switch (msg) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

// The remembered control may have been destroyed or moved to another parent since, so it is
// checked before use; otherwise the first tab stop is taken. The result can be null, and callers
// test for it.
HWND FirstFocusCandidate(HWND dialog, DialogState& state) {
    if (state.lastFocus && IsWindow(state.lastFocus) && IsChild(dialog, state.lastFocus)) return state.lastFocus;
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

// Stores the new default id and moves the default look between buttons. With the focus in an edit
// field, going from 1 to 5 makes button 1 plain and button 5 default. If another push button has
// the focus, button 5 is not restyled, and a focused old default keeps its look.
void SetDefaultId(HWND dialog, DialogState& state, int id) {
    int previous = DefaultIdOf(dialog);
    state.defaultId = id;
    if (previous == id) return;
    HWND focusChild = DirectChildOf(dialog, GetFocus());
    bool focusIsOtherPushButton =
        focusChild && IsPushButtonCode(DialogCodeOf(focusChild)) && GetDlgCtrlID(focusChild) != id;
    HWND oldButton = GetDlgItem(dialog, previous);
    if (oldButton && oldButton != focusChild && (DialogCodeOf(oldButton) & DLGC_DEFPUSHBUTTON)) {
        SendMessageA(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    HWND newButton = GetDlgItem(dialog, id);
    if (newButton && !focusIsOtherPushButton && (DialogCodeOf(newButton) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessageA(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

LRESULT DialogDefault(HWND dialog, DialogState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE: {
        // As Windows does, closing a dialog is its Cancel button.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A disabled Cancel button blocks closing with a beep. A dialog without one still gets the
        // IDCANCEL command, with a null control handle.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The dialog asks itself, so that its procedure can supply the brush; if it declines, the
        // WM_CTLCOLORDLG case below answers.
        HBRUSH brush =
            reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFONT:
        // An owned font is deleted only when a different one replaces it, and the flag is then
        // cleared so that the sender's font is not deleted with the dialog. Setting the same
        // handle again keeps the ownership.
        if (state.ownsFont && state.font && state.font != reinterpret_cast<HFONT>(wParam)) {
            DeleteObject(state.font);
            state.ownsFont = false;
        }
        state.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case DM_GETDEFID:
        // The id is in the low word and DC_HASDEFID in the high word. An unset id of 0 is reported
        // as IDOK.
        return MAKELONG(static_cast<WORD>(state.defaultId ? state.defaultId : IDOK), DC_HASDEFID);
    case DM_SETDEFID:
        SetDefaultId(dialog, state, static_cast<int>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        // A nonzero low word means that wParam is the window to focus. Otherwise wParam is a
        // direction: nonzero for the previous tab stop, zero for the next.
        if (LOWORD(static_cast<DWORD_PTR>(lParam))) {
            target = reinterpret_cast<HWND>(wParam);
        } else {
            target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        }
        SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_SETFOCUS: {
        // The dialog passes the focus on to a control, preferring the one that had it last.
        HWND target = FirstFocusCandidate(dialog, state);
        if (target) SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_KILLFOCUS:
        RememberDialogFocus(dialog);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            RememberDialogFocus(dialog);
            return 0;
        }
        if (HWND target = FirstFocusCandidate(dialog, state)) {
            SetDialogFocus(dialog, target);
            return 0;
        }
        return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_NCDESTROY: {
        // The font and the modal flags are reached through the state, so they are dealt with
        // before ForgetDialogState; after that call the reference must not be used.
        if (state.ownsFont && state.font) DeleteObject(state.font);
        if (state.modal) {
            state.modal->destroyed = true;
            state.modal->ended = true;
        }
        ForgetDialogState(dialog);
        return DefWindowProcA(dialog, msg, wParam, lParam);
    }
    default:
        return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

// Keys bound for a window of a dialog go through the dialog manager first.
bool DialogKeyboard(HWND root, MSG* msg) {
    char className[16];
    // The class check comes first, so other windows never reach IsDialogMessageA. True means that
    // the message has been processed and must not be dispatched again.
    return GetClassNameA(root, className, sizeof className) > 0 && AsciiEqualNoCase(className, WC_DIALOG) &&
           IsDialogMessageA(root, msg);
}

}  // namespace

void RememberDialogFocus(HWND dialog) {
    DialogState* state = FindDialogState(dialog);
    HWND focus = GetFocus();
    // Focus on the dialog itself or outside it leaves the earlier choice in place, so there is
    // still a control to return to.
    if (state && focus && focus != dialog && IsChild(dialog, focus)) state->lastFocus = focus;
}

void InstallDialogKeyboard() { win::core::Hooks().dialogKeyboard = DialogKeyboard; }

void RegisterDialogClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    // Leaves room for the DWLP_ slots up to and including DWLP_USER. With the usual 64-bit offsets
    // that is 16 + 8 = 24 bytes.
    wc.cbWndExtra = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));
    wc.lpszClassName = WC_DIALOG;
    wc.hCursor = nullptr;
    // Set only on success, so a failed registration is tried again by the next call.
    registered = RegisterClassA(&wc) != 0;
}

}  // namespace win::dialog

using namespace win::dialog;

// Gives the dialog procedure the first chance at each message and falls back to DialogDefault. The
// state is looked up after the procedure has run, not held across it.
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the IsWindow test, and the procedure's answer is ignored, so it cannot keep
    // the dialog's state and font from being released.
    if (msg == WM_NCDESTROY) {
        if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC))) {
            proc(dialog, msg, wParam, lParam);
        }
        if (DialogState* state = FindDialogState(dialog)) return DialogDefault(dialog, *state, msg, wParam, lParam);
        return DefWindowProcA(dialog, msg, wParam, lParam);
    }
    if (!IsWindow(dialog)) return 0;
    DialogStateOf(dialog);
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC))) {
        // Cleared so that a procedure that returns TRUE without setting a result yields 0, not the
        // value left by an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, msg, wParam, lParam);
        if (ResultIsReturnValue(msg)) {
            // FALSE from WM_INITDIALOG is an answer in itself, saying that the procedure set the
            // focus, and DialogDefault would turn it into TRUE. For the colour messages 0 means no
            // brush, so those go on to the defaults.
            if (handled || msg == WM_INITDIALOG) return handled;
        } else if (handled) {
            // The result slot belongs to the window, so it is read only if the procedure has not
            // destroyed the dialog.
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
    }
    // The procedure may have destroyed the dialog, and its state with it.
    DialogState* state = FindDialogState(dialog);
    if (!state || !IsWindow(dialog)) return 0;
    return DialogDefault(dialog, *state, msg, wParam, lParam);
}
