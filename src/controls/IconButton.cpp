// An icon button's set-up (icons, flat style, icon placement, tooltip,
// pointer cursor, the parent's background) and the messages it answers as a
// button: check state, focus, enabling, colours, the click.
#include "controls/IconButton.h"

BEGIN_MESSAGE_MAP(IconButton, CButton)
ON_WM_GETDLGCODE()
ON_MESSAGE(BM_SETSTYLE, &IconButton::OnSetStyle)
ON_MESSAGE(BM_GETCHECK, &IconButton::OnGetCheck)
ON_MESSAGE(BM_SETCHECK, &IconButton::OnSetCheck)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
ON_WM_ACTIVATE()
ON_WM_ENABLE()
ON_WM_SYSCOLORCHANGE()
ON_CONTROL_REFLECT_EX(BN_CLICKED, &IconButton::OnClicked)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxTipWidth = 400;
constexpr UINT_PTR kTipToolId = 1;
// The low bits of a button's style that name its type, and the two that an
// owner-drawn type shares with the push-button types.
constexpr DWORD kStyleTypeBits = 0x1F;
constexpr WPARAM kNotOwnerDrawBits = 0x14;

}  // namespace

IconButton::IconButton() { ResetColors(); }

IconButton::~IconButton() {
    if (m_hOldParentBitmap != nullptr && m_dcParentCopy.GetSafeHdc() != nullptr)
        ::SelectObject(m_dcParentCopy.GetSafeHdc(), m_hOldParentBitmap);
    m_hOldParentBitmap = nullptr;
    FreeIcons();
    if (m_hPointer != nullptr) ::DestroyCursor(m_hPointer);
    m_hPointer = nullptr;
}

void IconButton::ResetColors() {
    for (auto& pair : m_crStateColors) {
        pair[ColorBack] = ::GetSysColor(COLOR_BTNFACE);
        pair[ColorText] = ::GetSysColor(COLOR_BTNTEXT);
    }
}

void IconButton::FreeIcons() {
    if (m_iconIn.hIcon != nullptr) ::DestroyIcon(m_iconIn.hIcon);
    if (m_iconOut.hIcon != nullptr) ::DestroyIcon(m_iconOut.hIcon);
    m_iconIn = IconRecord{};
    m_iconOut = IconRecord{};
}

void IconButton::FreeParentCopy() {
    if (m_dcParentCopy.GetSafeHdc() == nullptr) return;
    if (m_hOldParentBitmap != nullptr) ::SelectObject(m_dcParentCopy.GetSafeHdc(), m_hOldParentBitmap);
    m_hOldParentBitmap = nullptr;
    m_bmpParentCopy.DeleteObject();
    m_dcParentCopy.DeleteDC();
}

void IconButton::RepaintParentBeneath() {
    // Beneath a button that has painted, the parent's area shows the
    // button's own face: the parent paints there again first (and the button
    // after it), so that the next copy is of the parent's picture.
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    if (parent == nullptr) return;
    CRect beneath;
    GetWindowRect(&beneath);
    parent->ScreenToClient(&beneath);
    parent->InvalidateRect(&beneath, TRUE);
}

BOOL IconButton::ReadIconSize(HICON hIcon, IconRecord& record) {
    ICONINFO info;
    if (!::GetIconInfo(hIcon, &info)) return FALSE;
    // The hot spot of an icon is its centre.
    record.hIcon = hIcon;
    record.dwWidth = info.xHotspot * 2;
    record.dwHeight = info.yHotspot * 2;
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    return TRUE;
}

DWORD IconButton::AssignIcons(HICON hIconIn, HICON hIconOut) {
    FreeIcons();
    if (hIconIn == nullptr) {
        Invalidate();
        return 0;
    }
    if (!ReadIconSize(hIconIn, m_iconIn) || (hIconOut != nullptr && !ReadIconSize(hIconOut, m_iconOut))) {
        m_iconIn = IconRecord{};
        m_iconOut = IconRecord{};
        return 1;
    }
    Invalidate();
    return 0;
}

DWORD IconButton::LoadIconPair(UINT nIconIn, int cxIn, int cyIn, UINT nIconOut, int cxOut, int cyOut) {
    HINSTANCE resources = AfxGetResourceHandle();
    auto load = [resources](UINT id, int cx, int cy) {
        return static_cast<HICON>(::LoadImageA(resources, MAKEINTRESOURCE(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
    };
    HICON in = load(nIconIn, cxIn, cyIn);
    if (nIconOut == 0) return AssignIcons(in, nullptr);
    return AssignIcons(in, load(nIconOut, cxOut, cyOut));
}

DWORD IconButton::LoadIconPair(UINT nIconIn, UINT nIconOut) { return LoadIconPair(nIconIn, 0, 0, nIconOut, 0, 0); }

DWORD IconButton::UseFlatStyle(BOOL bFlat, BOOL bRepaint) {
    m_bFlatStyle = bFlat;
    if (bRepaint) Invalidate();
    return 0;
}

DWORD IconButton::SetIconPlacement(int nPlacement, BOOL bRepaint) {
    if (nPlacement < IconLeftOfCaption || nPlacement > IconOverCaption) return 4;
    m_nIconPlacement = static_cast<std::uint8_t>(nPlacement);
    if (bRepaint) Invalidate();
    return 0;
}

void IconButton::UseParentBackground(BOOL bRepaint) {
    m_bParentBackground = TRUE;
    FreeParentCopy();
    RepaintParentBeneath();
    if (bRepaint) Invalidate();
}

DWORD IconButton::SetPointerCursor(UINT nCursorId, BOOL bRepaint) {
    if (m_hPointer != nullptr) ::DestroyCursor(m_hPointer);
    m_hPointer = nullptr;
    if (nCursorId == 0) return 0;
    m_hPointer = static_cast<HCURSOR>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    if (bRepaint) Invalidate();
    return m_hPointer == nullptr ? 1 : 0;
}

void IconButton::EnsureTip() {
    if (m_tip.GetSafeHwnd() != nullptr) return;
    if (!m_tip.Create(this, 0)) return;
    m_tip.Activate(FALSE);
    m_tip.SetMaxTipWidth(kMaxTipWidth);
}

void IconButton::SetTipText(LPCSTR lpszText, BOOL bActivate) {
    if (lpszText == nullptr) return;
    EnsureTip();
    if (m_tip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_tip.AddTool(this, lpszText, &client, kTipToolId);
    }
    m_tip.UpdateTipText(lpszText, this, kTipToolId);
    m_tip.Activate(bActivate);
}

void IconButton::PreSubclassWindow() {
    const DWORD type = GetStyle() & 0xFF & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON) m_bDefault = TRUE;
    ModifyStyle(kStyleTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL IconButton::PreTranslateMessage(MSG* pMsg) {
    EnsureTip();
    if (m_tip.GetSafeHwnd() != nullptr) m_tip.RelayEvent(pMsg);
    // The button class reports the second click of a double click apart;
    // here it acts as a second press, so a double click gives two clicks.
    if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

UINT IconButton::OnGetDlgCode() {
    // The default role is the button's own, not its owner-drawn type's.
    const UINT code = CButton::OnGetDlgCode() & ~static_cast<UINT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return code | static_cast<UINT>(m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT IconButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    const WPARAM type = wParam & kStyleTypeBits;
    if (type == BS_DEFPUSHBUTTON) {
        m_bDefault = TRUE;
    } else if (type == BS_PUSHBUTTON) {
        m_bDefault = FALSE;
    }
    // The dialog manager moves the default role with BM_SETSTYLE; the button
    // stays owner-drawn all the same.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~kNotOwnerDrawBits) | BS_OWNERDRAW, lParam);
}

LRESULT IconButton::OnGetCheck(WPARAM, LPARAM) { return m_nChecked; }

LRESULT IconButton::OnSetCheck(WPARAM, LPARAM) { return 0; }

HBRUSH IconButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

void IconButton::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    CancelHover();
}

void IconButton::OnCancelMode() {
    CButton::OnCancelMode();
    CancelHover();
}

void IconButton::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) CancelHover();
}

void IconButton::OnEnable(BOOL bEnable) {
    CButton::OnEnable(bEnable);
    if (!bEnable) {
        // Whether or not the button had the focus, the focus moves on to the
        // next tab stop, so that the keyboard never rests on a dead button.
        if (CWnd* parent = GetParent()) {
            CWnd* next = parent->GetNextDlgTabItem(this, FALSE);
            if (next != nullptr && next->GetSafeHwnd() != m_hWnd) {
                next->SetFocus();
            } else {
                parent->SetFocus();
            }
        }
    }
    CancelHover();
}

void IconButton::OnSysColorChange() {
    CButton::OnSysColorChange();
    FreeParentCopy();
    ResetColors();
    RepaintParentBeneath();
    Invalidate();
}

BOOL IconButton::OnClicked() {
    SetFocus();
    // Not handled: the parent receives the same BN_CLICKED and runs its command.
    return FALSE;
}
