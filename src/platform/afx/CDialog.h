// A dialog from a template in the program's resources, run modally with
// DoModal (a nested run of the one loop).
#pragma once

#include "platform/afx/CWnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog() = default;
    ~CDialog() override;

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the dialog could
    // not be created. The object is detached from the window when it ends.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    // WM_INITDIALOG; the base exchanges data into the controls. TRUE lets
    // the dialog manager give the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();      // IDOK: UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();  // IDCANCEL: EndDialog(IDCANCEL)

    // save TRUE: controls to members; FALSE when validation failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Runs OnInitDialog once per window, whichever path delivered it.
    LRESULT RunInitDialog();
    HWND FindOwner() const;

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;
    bool m_initDone = false;

    friend INT_PTR AfxDialogProc(HWND, UINT, WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// The DLGPROC the framework's dialogs run with: it leaves everything to the
// object's message map and to the dialog manager.
INT_PTR AfxDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
