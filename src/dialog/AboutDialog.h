// The About box: the product's name and version, our notice, and links to
// the maker's home and contact pages.
#pragma once

#include "controls/LinkLabel.h"
#include "platform/afx/Afx.h"

class AboutDialog : public CDialog {
public:
    AboutDialog();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LinkLabel m_linkContact;
    LinkLabel m_linkHome;
};
