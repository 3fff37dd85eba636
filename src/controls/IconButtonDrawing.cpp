// An icon button's face, in named steps: background (the parent's pixels or
// a face colour), frame, icon, caption and the focus mark.
#include "controls/IconButton.h"

namespace {

// Measuring and drawing share these flags, so the text wraps at the same words in both.
constexpr UINT kCaptionFormat = DT_WORDBREAK | DT_CENTER;

}  // namespace

// Uses the pressed and focused flags as DrawItem last stored them, so it is meaningful only while
// painting.
IconButton::StateColor IconButton::CurrentStateColor() const {
    if (m_bHovering || m_bPressed) return ColorHovered;
    if (m_bFocused) return ColorFocused;
    return ColorNormal;
}

// Stores the item's state in members first, because the drawing steps read it from there. Each
// step paints over the one before, and the icon precedes the caption because placing it takes room
// out of rcCaption.
void IconButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    m_bPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const CRect rcItem = lpDIS->rcItem;
    CRect rect = rcItem;

    pDC->SetBkMode(TRANSPARENT);
    // With the parent's pixels as background the face step is skipped: no state colour is filled
    // in, and rect keeps the item's full size.
    if (m_bParentBackground) {
        CopyParentBackground(pDC);
    } else {
        DrawButtonFace(pDC, rect);
    }
    DrawButtonFrame(pDC, rect);

    CString caption;
    GetWindowText(caption);
    CRect rcCaption = rcItem;
    if (m_iconIn.hIcon != nullptr) DrawButtonIcon(pDC, !caption.IsEmpty(), rcItem, rcCaption, m_bPressed, m_bDisabled);
    if (!caption.IsEmpty()) DrawButtonCaption(pDC, caption, rcItem, rcCaption, m_bPressed, m_bDisabled);

    if ((!m_bFlatStyle || m_bFlatFocusRect) && m_bFocused) {
        // Measured from what the face step left of rect. An 80 x 24 flat button gets a 74 x 18
        // mark; a focused 3-D one with its own face has lost a pixel per side to the black border,
        // so its mark is 72 x 16.
        CRect focus = rect;
        focus.DeflateRect(3, 3);
        pDC->DrawFocusRect(&focus);
    }
}

// The first paint copies the parent's pixels from under the button into a memory bitmap, and later
// paints reuse it. The copy keeps the size and place of that first paint until FreeParentCopy
// drops it.
void IconButton::CopyParentBackground(CDC* pDC) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    if (m_dcParentCopy.GetSafeHdc() == nullptr) {
        CRect inParent;
        GetWindowRect(&inParent);
        parent->ScreenToClient(&inParent);
        CClientDC parentDC(parent);
        m_dcParentCopy.CreateCompatibleDC(&parentDC);
        // Made to match the parent's DC, not the new memory DC, whose initial bitmap is monochrome
        // and would give a monochrome copy.
        m_bmpParentCopy.CreateCompatibleBitmap(&parentDC, w, h);
        m_hOldParentBitmap = ::SelectObject(m_dcParentCopy.GetSafeHdc(), m_bmpParentCopy.GetSafeHandle());
        // Taken once: later repaints (hover, press, focus) are one block copy.
        m_dcParentCopy.BitBlt(0, 0, w, h, &parentDC, inParent.left, inParent.top, SRCCOPY);
    }
    pDC->BitBlt(0, 0, w, h, &m_dcParentCopy, 0, 0, SRCCOPY);
}

void IconButton::DrawButtonFace(CDC* pDC, CRect& rect) {
    if (!m_bFlatStyle && (m_bFocused || m_bDefault)) {
        CBrush black(RGB(0, 0, 0));
        pDC->FrameRect(&rect, &black);
        // The caller's rect shrinks too, so the frame and the focus mark also fall inside the
        // black border.
        rect.DeflateRect(1, 1);
    }
    CBrush face(m_crStateColors[CurrentStateColor()][ColorBack]);
    pDC->FillRect(&rect, &face);
}

void IconButton::DrawButtonFrame(CDC* pDC, CRect& rect) {
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    // Pressed is tested before hovering, since a button under the pointer is usually both. In the
    // flat style the swapped colours tell them apart: dark at the top left looks sunken, light
    // there looks raised.
    if (m_bPressed) {
        if (m_bFlatStyle) {
            if (m_bHoverFrame) pDC->Draw3dRect(&rect, dark, light);
        } else {
            CBrush shadow(dark);
            pDC->FrameRect(&rect, &shadow);
        }
        return;
    }
    if (m_bFlatStyle) {
        if (m_bHovering && m_bHoverFrame) pDC->Draw3dRect(&rect, light, dark);
        return;
    }

    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // Polyline leaves out its last point, so the ends lie one pixel past the edge. For an 80 x 24
    // rect at 0, 0 the third line runs (0,23), (79,23), (79,-1) and its last painted pixel is
    // (79,0). The lower right lines come later and so own the shared corners.
    const POINT lines[4][3] = {
        {{l, b - 1}, {l, t}, {r, t}},
        {{l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1}},
        {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}},
        {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}},
    };
    // The pens outlive their selection: the old pen is back before they go.
    CPen pens[4];
    // Pen i draws lines[i]: outer and inner top left, then outer and inner bottom right. The two
    // orders must change together.
    pens[0].CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    pens[1].CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
    pens[2].CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
    pens[3].CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = pDC->SelectObject(&pens[0]);
    for (int i = 0; i < 4; ++i) {
        pDC->SelectObject(&pens[i]);
        pDC->Polyline(lines[i], 3);
    }
    pDC->SelectObject(oldPen);
}

void IconButton::DrawButtonIcon(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcCaption, BOOL bPressed,
                                BOOL bDisabled) {
    // Without a second icon the first serves every state. The size comes from the icon chosen, so
    // two icons of different sizes give the caption different room as the pointer enters and
    // leaves.
    const bool useIn = bPressed || m_bHovering || m_iconOut.hIcon == nullptr;
    const IconRecord& icon = useIn ? m_iconIn : m_iconOut;
    const CRect place = PlaceIcon(bHasCaption, rcItem, rcCaption, bPressed, static_cast<int>(icon.dwWidth),
                                  static_cast<int>(icon.dwHeight));
    pDC->DrawState(place.TopLeft(), place.Size(), icon.hIcon, bDisabled ? DSS_DISABLED : DSS_NORMAL,
                   static_cast<HBRUSH>(nullptr));
}

void IconButton::DrawButtonCaption(CDC* pDC, const CString& caption, const CRect&, CRect& rcCaption, BOOL bPressed,
                                   BOOL bDisabled) {
    // The same shift that PlaceIcon gives a pressed icon, so the two move together.
    if (bPressed) rcCaption.OffsetRect(m_ptPressShift);

    // Measure the wrapped text, then centre its block in the room it has.
    const CRect room = rcCaption;
    // DT_CALCRECT draws nothing and fits rcCaption to the wrapped text. A 40 x 16 block in a room
    // of 80 x 24 then moves by (20, 4); one taller than the room gets a negative offset and
    // overhangs it above and below.
    pDC->DrawText(caption, &rcCaption, kCaptionFormat | DT_CALCRECT);
    rcCaption.OffsetRect((room.Width() - rcCaption.Width()) / 2, (room.Height() - rcCaption.Height()) / 2);

    pDC->SetBkMode(TRANSPARENT);
    if (bDisabled) {
        // Disabled text looks engraved: a light copy one pixel down and right, then the
        // shadow-coloured text over it at the true position.
        rcCaption.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(caption, &rcCaption, kCaptionFormat);
        rcCaption.OffsetRect(-1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        pDC->DrawText(caption, &rcCaption, kCaptionFormat);
        return;
    }
    const COLORREF* pair = m_crStateColors[CurrentStateColor()];
    pDC->SetTextColor(pair[ColorText]);
    pDC->SetBkColor(pair[ColorBack]);
    pDC->DrawText(caption, &rcCaption, kCaptionFormat);
}
