#include "dialog/InputHintDialog.h"

#include "res/ResourceIds.h"
#include "settings/Settings.h"

InputHintDialog::InputHintDialog(CWnd* pParent) : CDialog(IDD_INPUT_HINT, pParent) {}

void InputHintDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW_AGAIN, m_bDontShowAgain);
}

BOOL InputHintDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void InputHintDialog::OnOK() {
    UpdateData(TRUE);
    // Escape and the close box store nothing: only OK is an answer.
    AfxGetApp()->WriteProfileInt(settings::kSection, settings::kOnlyOnce, m_bDontShowAgain);
    CDialog::OnOK();
}
