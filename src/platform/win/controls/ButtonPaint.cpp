// Painting of the "Button" class: each kind of button is drawn from its Look
// in named steps, with the classic 3-D face.
#include "platform/win/controls/ButtonControl.h"

#include <algorithm>

namespace win::controls {

namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;

RECT Inset(RECT rc, int by) {
    InflateRect(&rc, -by, -by);
    return rc;
}

}  // namespace

RECT ButtonControl::ClientRect() const { return ClientRectOf(m_hwnd); }

RECT ButtonControl::PushFaceRect(const Look& look) const {
    // The default button's black frame sits outside its face.
    return look.isDefault ? Inset(ClientRect(), 1) : ClientRect();
}

// In an 80 by 24 client this is {3, 3, 77, 21}, or {4, 4, 76, 20} for a default button, whose face
// is already inset by 1.
RECT ButtonControl::PushFocusRect(const Look& look) const { return Inset(PushFaceRect(look), 3); }

RECT ButtonControl::CheckBoxRect() const {
    const RECT rc = ClientRect();
    // Centred vertically with integer division: a client 20 high gives (20 - 13) / 2 = 3, so the
    // box covers rows 3 to 15. Its right edge is at 13, which puts the text at x = 17.
    const int top = rc.top + (rc.bottom - rc.top - kCheckBoxSize) / 2;
    return RECT{rc.left, top, rc.left + kCheckBoxSize, top + kCheckBoxSize};
}

RECT ButtonControl::CheckTextRect() const {
    RECT rc = ClientRect();
    rc.left = CheckBoxRect().right + kCheckTextGap;
    return rc;
}

void ButtonControl::Paint(HDC dc) {
    const Look look = CurrentLook();
    ScopedFont font(dc, EffectiveFont(m_font));
    switch (ButtonKind()) {
    case Kind::Push:
        PaintPushButton(dc, look);
        break;
    case Kind::OwnerDraw:
        PaintOwnerDraw(dc, look);
        break;
    case Kind::CheckBox:
        PaintCheckBox(dc, look);
        break;
    case Kind::GroupBox:
        PaintGroupBox(dc, look);
        break;
    }
    // Cleared after drawing because PaintOwnerDraw reads it. A paint that no Redraw asked for, as
    // when the window is uncovered, then finds 0 and draws everything.
    m_pendingOwnerDrawAction = 0;
}

void ButtonControl::PaintPushButton(HDC dc, const Look& look) {
    RECT rc = ClientRect();
    FillRect(dc, &rc, AskParentForColors(m_hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT, COLOR_BTNFACE));
    PaintPushFace(dc, look);
    RECT label = PushFaceRect(look);
    // label is a copy, so the text or image moves with the pressed face while the focus rectangle
    // stays put.
    if (look.pushed) OffsetRect(&label, 1, 1);
    if (!PaintImage(dc, label, look)) PaintLabel(dc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, look);
    if (look.focused) {
        const RECT focus = PushFocusRect(look);
        DrawFocusRect(dc, &focus);
    }
}

void ButtonControl::PaintPushFace(HDC dc, const Look& look) {
    if (look.isDefault) {
        const RECT outer = ClientRect();
        FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    RECT face = PushFaceRect(look);
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    if (look.pushed && look.isDefault) {
        // As Windows does, a pressed default button shows a flat shadow frame.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawEdge(dc, &face, look.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
}

void ButtonControl::PaintLabel(HDC dc, RECT area, UINT format, const Look& look) {
    if (m_text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    if (look.enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &area, format);
        return;
    }
    // The disabled look is the embossed text, placed where DrawText would put it.
    RECT extent = area;
    // This only measures: the size comes back in extent. It is needed because DrawStateA takes a
    // position, not an alignment; text 30 wide centred in an area 80 wide starts 25 from its left
    // edge.
    DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent, (format & ~DT_VCENTER) | DT_CALCRECT);
    const int width = extent.right - extent.left;
    const int height = extent.bottom - extent.top;
    int x = area.left;
    if (format & DT_CENTER) x = area.left + (area.right - area.left - width) / 2;
    int y = area.top;
    if (format & DT_VCENTER) y = area.top + (area.bottom - area.top - height) / 2;
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_text.c_str()), static_cast<WPARAM>(m_text.size()), x, y,
               width, height, DST_PREFIXTEXT | DSS_DISABLED);
}

bool ButtonControl::PaintImage(HDC dc, RECT area, const Look& look) {
    const LONG style = StyleOf(m_hwnd);
    if ((style & BS_ICON) && m_icon) {
        // This size stands if GetIconSize writes none. An icon larger than the area gets a
        // negative offset and overhangs both sides alike: 48 in 40 gives -4.
        SIZE size{32, 32};
        GetIconSize(m_icon, &size, nullptr);
        const int x = area.left + (area.right - area.left - size.cx) / 2;
        const int y = area.top + (area.bottom - area.top - size.cy) / 2;
        if (look.enabled)
            DrawIconEx(dc, x, y, m_icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        else
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_icon), 0, x, y, size.cx, size.cy,
                       DST_ICON | DSS_DISABLED);
        return true;
    }
    if ((style & BS_BITMAP) && m_bitmap) {
        BITMAP info;
        if (!GetObjectA(m_bitmap, sizeof info, &info)) return false;
        const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
        const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, m_bitmap);
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, so it is taken out before the DC is
        // deleted and stays usable for the next paint and for its owner.
        SelectObject(source, old);
        DeleteDC(source);
        return true;
    }
    return false;
}

void ButtonControl::PaintOwnerDraw(HDC dc, const Look& look) {
    UINT action = m_pendingOwnerDrawAction;
    // A single reason is passed on as it is; 0 or a mix, such as ODA_SELECT | ODA_FOCUS, becomes a
    // full redraw, as no partial update would cover both.
    if (action != ODA_SELECT && action != ODA_FOCUS) action = ODA_DRAWENTIRE;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
    item.itemAction = action;
    if (look.pushed) item.itemState |= ODS_SELECTED;
    if (look.focused) item.itemState |= ODS_FOCUS;
    if (!look.enabled) item.itemState |= ODS_DISABLED;
    if (look.isDefault) item.itemState |= ODS_DEFAULT;
    item.hwndItem = m_hwnd;
    item.hDC = dc;
    item.rcItem = ClientRect();
    // For a selection or focus change the old pixels are kept and the parent draws over them.
    if (action == ODA_DRAWENTIRE)
        FillRect(dc, &item.rcItem, AskParentForColors(m_hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT, COLOR_BTNFACE));
    // Sent, not posted: item is a local, so the parent has to finish drawing before this returns.
    if (HWND parent = GetParent(m_hwnd)) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void ButtonControl::PaintCheckBox(HDC dc, const Look& look) {
    RECT rc = ClientRect();
    // As Windows does, check boxes ask for their background as statics do.
    FillRect(dc, &rc, AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT, COLOR_BTNFACE));
    RECT box = CheckBoxRect();
    UINT state = DFCS_BUTTONCHECK;
    if (look.checked) state |= DFCS_CHECKED;
    if (look.pushed) state |= DFCS_PUSHED;
    if (!look.enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    const RECT textArea = CheckTextRect();
    PaintLabel(dc, textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE, look);
    if (look.focused && !m_text.empty()) {
        RECT extent = textArea;
        DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        const int height = extent.bottom - extent.top;
        // With text 13 high and 40 wide in a client 20 high, top is 3 - 1 = 2, right is 17 + 40 +
        // 1 = 58 and bottom becomes 2 + 13 + 2 = 17, one pixel clear of the text on each side.
        RECT focus{textArea.left - 1, textArea.top + (textArea.bottom - textArea.top - height) / 2 - 1,
                   extent.right + 1, 0};
        focus.bottom = focus.top + height + 2;
        IntersectRect(&focus, &focus, &rc);
        DrawFocusRect(dc, &focus);
    }
}

void ButtonControl::PaintGroupBox(HDC dc, const Look& look) {
    RECT rc = ClientRect();
    HBRUSH back = AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT, COLOR_BTNFACE);
    FillRect(dc, &rc, back);
    const int fontHeight = FontHeight(m_font);
    RECT frame = rc;
    // Lowers the top line by half the caption's height so that it meets the text in the middle: a
    // font 16 high moves it by 8.
    frame.top += fontHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (m_text.empty()) return;
    RECT extent{rc.left + 8, rc.top, rc.right - 8, rc.top + fontHeight};
    DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The frame is drawn first, then this gap is cut in it for the caption, with 2 pixels to spare
    // on each side. Text 30 wide in a client 100 wide clears x from 6 to 40; longer text stops at
    // 94, which keeps the frame's right corner.
    RECT behindText{extent.left - 2, rc.top, std::min(extent.right + 2, rc.right - 6), rc.top + fontHeight};
    FillRect(dc, &behindText, back);
    PaintLabel(dc, RECT{extent.left, rc.top, behindText.right, rc.top + fontHeight}, DT_LEFT | DT_SINGLELINE, look);
}

}  // namespace win::controls
