/*
 * Lets the base OnInitDialog attach both link labels through DoDataExchange, then sets targets and
 * permanent underlines, so each call acts on a live window and refits the label or updates its
 * tooltip.
 */
#include "dialog/AboutDialog.h"

#include "res/ProductLinks.h"
#include "res/ResourceIds.h"

AboutDialog::AboutDialog() : CDialog(IDD_ABOUTBOX) {}

void AboutDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINK_CONTACT, m_linkContact);
    DDX_Control(pDX, IDC_LINK_HOME, m_linkHome);
}

BOOL AboutDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_linkHome.SetTarget(kMakerHomePage);
    m_linkHome.SetUnderlineMode(LinkLabel::UnderlineAlways);
    m_linkContact.SetTarget(kMakerContactPage);
    m_linkContact.SetUnderlineMode(LinkLabel::UnderlineAlways);
    return TRUE;
}
