// A link label's set-up (target, fonts, size fitted to its text), its hand
// cursor, the underline while the pointer is over it, and the click that
// opens its target.
#include "controls/LinkLabel.h"

BEGIN_MESSAGE_MAP(LinkLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_STN_CLICKED_REFLECT(&LinkLabel::OnClicked)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kTipToolId = 1;
// How far below the label a hover repaint reaches: the underline of a font
// taller than the label is drawn there.
constexpr int kUnderlineOverhang = 10;
}  // namespace

void LinkLabel::SetTarget(LPCSTR target) {
    m_strTarget = target != nullptr ? target : "";
    if (m_hWnd == nullptr) return;
    FitToText();
    if (m_tip.GetSafeHwnd() != nullptr) m_tip.UpdateTipText(m_strTarget, this, kTipToolId);
}

void LinkLabel::SetUnderlineMode(int mode) {
    if (mode == m_nUnderlineMode) return;
    if (m_hWnd != nullptr) {
        GiveFont(mode == UnderlineAlways ? m_fontUnderlined : m_fontPlain);
        Invalidate();
    }
    m_nUnderlineMode = mode;
}

void LinkLabel::PreSubclassWindow() {
    // A static reports clicks only when asked to.
    ModifyStyle(0, SS_NOTIFY);

    CString text;
    GetWindowText(text);
    if (m_strTarget.IsEmpty()) m_strTarget = text;
    if (text.IsEmpty()) SetWindowText(m_strTarget);

    CreateFonts();
    FitToText();
    LoadHandCursor();

    // A mode chosen before the label was attached is kept: the control gets
    // the font that mode draws with.
    GiveFont(m_nUnderlineMode == UnderlineAlways ? m_fontUnderlined : m_fontPlain);
    Invalidate();

    m_tip.Create(this);
    CRect client;
    GetClientRect(&client);
    m_tip.AddTool(this, m_strTarget, &client, kTipToolId);

    CStatic::PreSubclassWindow();
}

void LinkLabel::CreateFonts() {
    CFont* font = GetFont();
    if (font == nullptr) font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The desktop has no ANSI variable-width font; the system font stands in.
    if (font == nullptr || font->GetSafeHandle() == nullptr)
        font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    LOGFONT lf{};
    if (font != nullptr) font->GetLogFont(&lf);
    m_fontPlain.DeleteObject();
    m_fontUnderlined.DeleteObject();
    m_fontPlain.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontUnderlined.CreateFontIndirect(&lf);
}

void LinkLabel::GiveFont(CFont& font) { SetFont(&font, TRUE); }

void LinkLabel::FitToText() {
    if (m_hWnd == nullptr || !m_bFitToText) return;
    CWnd* parent = GetParent();
    CRect window;
    GetWindowRect(&window);
    if (parent != nullptr) parent->ScreenToClient(&window);
    CRect client;
    GetClientRect(&client);

    CString text;
    GetWindowText(text);
    CSize extent;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_fontUnderlined);
        extent = dc.GetTextExtent(text);
        dc.SelectObject(old);
    }
    const int neededWidth = extent.cx + (window.Width() - client.Width());
    const int neededHeight = extent.cy + (window.Height() - client.Height());

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        window.top += (window.Height() - neededHeight) / 2;
        window.bottom = window.top + neededHeight;
    } else {
        window.bottom = window.top + neededHeight;
    }
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: {
        // Centred to the pixel that rounding leaves, and exactly as wide as the caption.
        window.left += (window.Width() - neededWidth) / 2;
        window.right = window.left + neededWidth;
        break;
    }
    case SS_RIGHT:
        window.left = window.right - neededWidth;
        break;
    default:
        window.right = window.left + neededWidth;
        break;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(), SWP_NOZORDER);
}

void LinkLabel::LoadHandCursor() {
    if (m_hHandCursor != nullptr) return;
    // The desktop's own hand from its cursor theme. The handle is shared, so
    // it needs no copy of ours and is never destroyed.
    m_hHandCursor = ::LoadCursorA(nullptr, IDC_HAND);
}

BOOL LinkLabel::PreTranslateMessage(MSG* msg) {
    if (m_tip.GetSafeHwnd() != nullptr) m_tip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH LinkLabel::CtlColor(CDC* dc, UINT /*ctlColor*/) {
    dc->SetTextColor(m_bMouseOver ? m_crHover : m_bWasOpened ? m_crVisited : m_crLink);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL LinkLabel::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

BOOL LinkLabel::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    if (m_hHandCursor == nullptr) return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void LinkLabel::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseOver) {
        m_bMouseOver = TRUE;
        if (m_nUnderlineMode == UnderlineOnHover) GiveFont(m_fontUnderlined);
        Invalidate(TRUE);
        SetTimer(m_nHoverTimerId, kHoverPeriodMs);
    }
    CStatic::OnMouseMove(flags, point);
}

void LinkLabel::OnTimer(UINT_PTR id) {
    // Every tick checks, whichever timer it was: the pointer may have left
    // without a message of ours, to another window or off the dialog.
    const DWORD position = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        m_bMouseOver = FALSE;
        KillTimer(m_nHoverTimerId);
        if (m_nUnderlineMode != UnderlineAlways) GiveFont(m_fontPlain);
        client.bottom += kUnderlineOverhang;
        InvalidateRect(&client, TRUE);
    }
    CStatic::OnTimer(id);
}

void LinkLabel::OnDestroy() {
    KillTimer(m_nHoverTimerId);
    CStatic::OnDestroy();
}

void LinkLabel::OnClicked() {
    m_bMouseOver = FALSE;
    const int result = OpenTarget(m_strTarget, SW_SHOW);
    m_bWasOpened = result > 32;
    // Repainted either way: a failure takes back an earlier visited look.
    if (m_hWnd != nullptr) Invalidate(TRUE);
    if (m_bWasOpened) return;
    MessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(result);
}
