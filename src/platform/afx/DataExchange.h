// Dialog data exchange: DoDataExchange moves values between a dialog's
// members and its controls, one DDX_ call per control. A failed validation
// marks the exchange as failed (no exception); the remaining calls of that
// exchange then do nothing and UpdateData returns FALSE.
#pragma once

#include "platform/afx/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // The control with this id, or null (logged) when the dialog has none.
    HWND PrepareCtrl(int id);
    // Gives the focus back to the control whose value was refused.
    void Fail();
    bool HasFailed() const { return m_failed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    bool m_failed = false;
    HWND m_lastControl = nullptr;
};

// Subclasses the dialog's control with this id to `control` on the first
// exchange (while control.m_hWnd is null).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// The control's whole text.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Decimal text; anything else is refused with a message box.
void DDX_Text(CDataExchange* dx, int id, int& value);
// BST_UNCHECKED / BST_CHECKED / BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
