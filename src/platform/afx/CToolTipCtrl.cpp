/*
 * Wraps the native tooltip control: after Create has made the tip window, the other methods turn
 * their arguments into TTM_ messages sent to it. The tools themselves live in that window, not in
 * this object. Adding, updating and deleting a tool go through one helper that builds its key, so
 * the same window and id reach the same tool. Before the tip exists, calls do nothing and queries
 * return a fixed value.
 */
#include "platform/afx/CToolTipCtrl.h"

namespace {

// A tool is keyed by a window and an id: id 0 means the whole window, which
// the tip then knows by its handle.
TOOLINFOA ToolInfoFor(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFOA info;
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // With id 0, a window W with parent P gives the key (P, W); with id 5 it gives (W, 5).
    // Changing either form here changes it for adding, updating and deleting alike.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(hwnd) ? ::GetParent(hwnd) : hwnd;
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        info.hwnd = hwnd;
        info.uId = nIDTool;
    }
    return info;
}

}  // namespace

// GA_ROOT climbs from a child control to its top-level window. A null parent gives a tip without
// an owner.
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // A popup of the top-level window, so that it stays above it on the desktop.
    HWND owner = pParentWnd ? GetAncestor(pParentWnd->GetSafeHwnd(), GA_ROOT) : nullptr;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 1, 1, owner,
                    nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!m_hWnd || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    TOOLINFOA info = ToolInfoFor(pWnd, nIDTool);
    if (lpRectTool)
        info.rect = *lpRectTool;
    else
        pWnd->GetClientRect(&info.rect);
    info.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    if (!m_hWnd || !pWnd) return;
    TOOLINFOA info = ToolInfoFor(pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const { return m_hWnd ? static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)) : 0; }

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    if (!m_hWnd || !pWnd) return;
    TOOLINFOA info = ToolInfoFor(pWnd, nIDTool);
    info.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    if (m_hWnd && lpMsg) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    if (m_hWnd) SendMessage(TTM_ACTIVATE, bActivate);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return m_hWnd ? static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)) : -1;
}

void CToolTipCtrl::SetDelayTime(UINT nDelay) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(nDelay)); }

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    // The time travels in the low 16 bits: 500 arrives as 500, but 70000 would arrive as 4464.
    if (m_hWnd) SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(static_cast<WORD>(iTime), 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return m_hWnd ? static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration)) : 0;
}

void CToolTipCtrl::Pop() {
    if (m_hWnd) SendMessage(TTM_POP);
}
