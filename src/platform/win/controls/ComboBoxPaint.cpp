// Geometry and painting of the closed combo box: a sunken field with the
// selected item and the drop-down arrow button.
#include <algorithm>

#include "platform/win/controls/ComboBoxControl.h"

namespace win::controls {

// ---- geometry --------------------------------------------------------------

RECT ComboBoxControl::buttonRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -2, -2);
    const int width = std::max(12, GetSystemMetrics(SM_CXVSCROLL));
    rc.left = std::max(rc.left, rc.right - width);
    return rc;
}

RECT ComboBoxControl::fieldRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -2, -2);
    rc.right = buttonRect().left;
    return rc;
}

int ComboBoxControl::visibleRows() const {
    const int room = std::max(0, m_droppedHeight - boxHeight() - 2);
    const int fit = std::max(1, room / itemHeight());
    return std::clamp(m_items.count(), 1, fit);
}

// ---- painting --------------------------------------------------------------

void ComboBoxControl::paint(HDC dc) {
    ScopedFont scopedFont(dc, font());
    const bool isEnabled = enabled();
    RECT client = ClientRectOf(m_hwnd);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    paintField(dc, isEnabled);
    paintButton(dc, isEnabled);
}

void ComboBoxControl::paintField(HDC dc, bool isEnabled) const {
    RECT field = fieldRect();
    HBRUSH back = AskParentForColors(m_hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOWTEXT,
                                     isEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
    FillRect(dc, &field, back);
    RECT item = field;
    InflateRect(&item, -1, -1);
    const bool highlighted = m_focused && !m_dropped && isEnabled;
    if (highlighted) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!isEnabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (m_items.valid(m_selection)) {
        const std::string& text = m_items.at(m_selection).text;
        RECT textArea = item;
        textArea.left += 2;
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (highlighted)
        DrawFocusRect(dc, &item);
}

void ComboBoxControl::paintButton(HDC dc, bool isEnabled) const {
    RECT button = buttonRect();
    UINT state = DFCS_SCROLLCOMBOBOX;
    if (m_dropped)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (!isEnabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &button, DFC_SCROLL, state);
}

}  // namespace win::controls
