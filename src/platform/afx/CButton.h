// A push button, check box or owner-drawn button.
#pragma once

#include "platform/afx/CWnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);

    // Paints an owner-drawn button (BS_OWNERDRAW); reached through the
    // parent's WM_DRAWITEM, reflected to the button.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
