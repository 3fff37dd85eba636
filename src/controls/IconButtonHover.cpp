// The pointer over an icon button: its own cursor, and the hover look of a
// flat button, lit on entering and put out on leaving.
#include "controls/IconButton.h"

BOOL IconButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_hPointer == nullptr) return CButton::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hPointer);
    return TRUE;
}

void IconButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    CPoint screen = point;
    ClientToScreen(&screen);
    const HWND under = ::WindowFromPoint(screen);

    // A press that started elsewhere and drags into the button does not
    // light it.
    if ((nFlags & MK_LBUTTON) != 0 && !m_bHovering) return;
    if (!m_bFlatStyle) return;

    const HWND mustBeActive = m_bTrackInactive ? m_hWnd : ::GetActiveWindow();
    if (under == m_hWnd && mustBeActive != nullptr) {
        if (m_bHovering) return;
        m_bHovering = TRUE;
        Invalidate();
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        return;
    }
    CancelHover();
}

void IconButton::OnMouseLeave() { CancelHover(); }

void IconButton::CancelHover() {
    if (!m_bFlatStyle || !m_bHovering) return;
    m_bHovering = FALSE;
    Invalidate();
}
