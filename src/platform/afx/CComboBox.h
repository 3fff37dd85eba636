// A drop-down list. Indices are 0-based; CB_ERR (-1) reports a failure.
#pragma once

#include "platform/afx/CWnd.h"

class CComboBox : public CWnd {
public:
    int AddString(LPCSTR text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, LPSTR buffer) const;  // buffer holds GetLBTextLen + 1 bytes
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
};
