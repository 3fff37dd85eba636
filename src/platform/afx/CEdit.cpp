/*
 * Wraps the edit control's EM_ messages, so the text, selection and modified flag live in the
 * window and the object must have one before these calls.
 */
#include "platform/afx/CEdit.h"

#include "platform/win/Controls.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, WC_EDIT, "", style | WS_CHILD, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL /*noScroll*/) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Each half is sign-extended through short, so 0xFFFF means -1: a selection of 0xFFFF0000 becomes
// SetSel(0, -1), the whole text.
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
    SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }

// Reads full-width positions, which the packed form above cannot hold past 65535.
void CEdit::GetSel(int& start, int& end) const {
    DWORD startPos = 0, endPos = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&startPos), reinterpret_cast<LPARAM>(&endPos));
    start = static_cast<int>(startPos);
    end = static_cast<int>(endPos);
}

// A null text is sent as an empty one, which deletes the selection.
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text ? text : ""));
}

void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
