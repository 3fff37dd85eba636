/*
 * Reads and sets the check state by messages, and routes the reflected WM_DRAWITEM to the virtual
 * DrawItem, which an owner-drawn class overrides.
 */
#include "platform/afx/CButton.h"

#include "platform/system/DebugLog.h"
#include "platform/win/Controls.h"

int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }

void CButton::DrawItem(LPDRAWITEMSTRUCT) {
    // The base paints nothing and only logs that the override is absent.
    sys::DebugLog("afx", "CButton::DrawItem: an owner-drawn button's class does not paint it");
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result != nullptr) *result = TRUE;
    return TRUE;
}
