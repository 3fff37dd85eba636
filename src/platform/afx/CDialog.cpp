/*
 * Runs a template dialog modally and ties its window to a CDialog object for as long as it is
 * open. DoModal sets a creation hook that carries the object to the new window, runs the dialog,
 * then makes sure the two are parted. WM_INITDIALOG can come through the message map or through
 * AfxDialogProc, and both lead to RunInitDialog. Data moves between controls and members in
 * UpdateData, which calls the virtual DoDataExchange.
 */
#include "platform/afx/CDialog.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchange.h"
#include "platform/system/DebugLog.h"
#include "platform/win/Resources.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // A modeless dialog still on screen dies with its object.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HWND CDialog::FindOwner() const {
    if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) {
        // An owner should be a top-level window, so a parent that is a child control or pane is
        // replaced by its root.
        HWND root = ::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT);
        return root ? root : m_pParentWnd->m_hWnd;
    }
    CWnd* main = AfxGetMainWnd();
    // The test against this keeps a dialog that is itself the main window from becoming its own
    // owner.
    if (main != nullptr && main != this && main->m_hWnd != nullptr) return main->m_hWnd;
    return nullptr;
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl =
        FindDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<int>(m_templateId)));
    if (tmpl == nullptr) {
        sys::DebugLogF("afx", "CDialog::DoModal: no dialog template %u", m_templateId);
        return -1;
    }
    if (m_hWnd != nullptr) {
        sys::DebugLog("afx", "CDialog::DoModal: the object already has a window");
        return -1;
    }
    // Reset for each run, so that an object used for a second DoModal initialises its new window
    // too.
    m_initDone = false;
    // Must be set before the call below, which creates the window and does not return until the
    // dialog has ended.
    SetNextWindowCreateHook(&AfxAttachCreatedWindow, this);
    INT_PTR result = DialogBoxIndirectParamA(AfxGetInstanceHandle(), tmpl, FindOwner(), &AfxDialogProc, 0);
    // If no window was created, a hook left in place could tie this object to some unrelated later
    // window.
    SetNextWindowCreateHook(nullptr, nullptr);
    // WM_NCDESTROY normally detached us; make sure, so the object can be
    // run again or destroyed.
    if (m_hWnd != nullptr) {
        // A live window still has its procedure replaced and needs that undone; for a destroyed
        // one only the object's link is dropped.
        if (::IsWindow(m_hWnd))
            UnsubclassWindow();
        else
            Detach();
    }
    return result;
}

void CDialog::EndDialog(int result) {
    if (m_hWnd != nullptr) ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's own procedure is the dialog manager's (DefDlgProcA).
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefDlgProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CDialog::RunInitDialog() {
    if (m_initDone) return TRUE;
    // Set before the call, so that a second delivery during OnInitDialog does not run it again.
    m_initDone = true;
    return OnInitDialog();
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return RunInitDialog(); }

INT_PTR AfxDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // Reached only for what the object's map did not take; WM_INITDIALOG
    // arrives here if the dialog manager gives it to the DLGPROC directly.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    return dialog ? dialog->RunInitDialog() : TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When validation fails the dialog stays open, and IDOK is not reported.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // Without a window there are no controls to exchange with, so OnOK stops here as well.
    if (m_hWnd == nullptr) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.HasFailed();
}

void CDialog::DoDataExchange(CDataExchange*) {}
