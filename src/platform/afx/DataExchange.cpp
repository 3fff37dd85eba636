/*
 * Copies values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
 * selects. Each DDX_ function first stops if the exchange has failed, then gets its control from
 * PrepareCtrl and reads or writes it. PrepareCtrl also remembers that control, and Fail uses it to
 * return the focus, so a refusal must come before the next control is prepared. A refused or
 * missing control leaves the caller's variable unchanged.
 */
#include "platform/afx/DataExchange.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Controls.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (control == nullptr) sys::DebugLogF("afx", "dialog data exchange: the dialog has no control %d", id);
    m_lastControl = control;
    return control;
}

void CDataExchange::Fail() {
    m_failed = true;
    // Only a save has user input to correct. Selecting from 0 to -1 marks the whole text, so that
    // typing replaces it.
    if (m_bSaveAndValidate && m_lastControl != nullptr) {
        ::SetFocus(m_lastControl);
        ::SendMessageA(m_lastControl, EM_SETSEL, 0, -1);
    }
}

namespace {

CString controlText(HWND control) {
    CString text;
    int length = ::GetWindowTextLengthA(control);
    if (length > 0) {
        int copied = ::GetWindowTextA(control, text.GetBufferSetLength(length), length + 1);
        text.ReleaseBuffer(copied > 0 ? copied : 0);
    }
    return text;
}

// Whole-text decimal parse with surrounding blanks allowed.
bool parseLong(const CString& text, long long* out) {
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(trimmed, &end, 10);
    // The parse must reach the terminator: "12a" stops at the 'a' and is refused.
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

void refuse(CDataExchange* dx, const char* prompt) {
    // The box is modal, so the focus moves to the control only after it has been closed.
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    dx->Fail();
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control already attached is skipped, which lets DoDataExchange run again for each later
    // load or save.
    if (dx->HasFailed() || control.m_hWnd != nullptr) return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (hwnd == nullptr) return;
    if (!control.SubclassWindow(hwnd)) sys::DebugLogF("afx", "DDX_Control: control %d could not be subclassed", id);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (control == nullptr) return;
    if (dx->m_bSaveAndValidate)
        value = controlText(control);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (control == nullptr) return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        ::SetWindowTextA(control, text);
        return;
    }
    long long parsed = 0;
    // Parsing in long long lets the range test see the true value: 3000000000 parses but exceeds
    // INT_MAX and is refused before the cast.
    if (!parseLong(controlText(control), &parsed) || parsed < INT_MIN || parsed > INT_MAX) {
        refuse(dx, "Please enter an integer.");
        return;
    }
    value = static_cast<int>(parsed);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->HasFailed()) return;
    HWND control = dx->PrepareCtrl(id);
    if (control == nullptr) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
