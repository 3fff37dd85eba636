// The hint on which input line to record from (the card's loop-back line),
// with a box that stops it from coming again.
#pragma once

#include "platform/afx/Afx.h"

class InputHintDialog : public CDialog {
public:
    explicit InputHintDialog(CWnd* pParent = nullptr);

    // The state of "Do not show the message in the future": 1 ticked.
    int m_bDontShowAgain = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Stores the box's state as "b_only_once" before the dialog ends.
    void OnOK() override;
};
