/*
 * Wraps the combo box messages, so that each call goes to the control and no state is kept here.
 * The CString form of GetLBText asks for the length first, then has the raw form copy into the
 * string's own buffer.
 */
#include "platform/afx/CComboBox.h"

#include "platform/win/Controls.h"

namespace {
// A null text is sent as an empty string.
LPARAM textParam(LPCSTR text) { return reinterpret_cast<LPARAM>(text ? text : ""); }
}  // namespace

int CComboBox::AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, textParam(text))); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }

int CComboBox::GetLBText(int index, LPSTR buffer) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, CString& text) const {
    int length = GetLBTextLen(index);
    // Covers both an empty item and CB_ERR (-1) for a bad index; either way the caller gets an
    // empty string.
    if (length <= 0) {
        text.Empty();
        return;
    }
    int copied = GetLBText(index, text.GetBufferSetLength(length));
    // A failed copy must pass 0, since ReleaseBuffer takes a negative length as a request to
    // measure the text.
    text.ReleaseBuffer(copied > 0 ? copied : 0);
}

int CComboBox::GetLBTextLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
void* CComboBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
int CComboBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
