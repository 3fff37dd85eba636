// Geometry and painting of the closed combo box: a sunken field with the
// selected item and the drop-down arrow button.
#include <algorithm>

#include "platform/win/controls/ComboBoxControl.h"

namespace win::controls {

// ---- geometry --------------------------------------------------------------

RECT ComboBoxControl::ButtonRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -2, -2);
    // At least 12 pixels wide, but never beyond the inside of the edge. In a client area 100 wide
    // with a 17 pixel scroll bar, the button spans 81 to 98.
    const int width = std::max(12, GetSystemMetrics(SM_CXVSCROLL));
    rc.left = std::max(rc.left, rc.right - width);
    return rc;
}

RECT ComboBoxControl::FieldRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -2, -2);
    rc.right = ButtonRect().left;
    return rc;
}

// How many rows the list opens with. A dropped height of 150 less a box of 24 and the frame of 2
// leaves 124, which holds 6 rows of 18. Three items then give 3 rows, and an empty list still gets
// one blank row.
int ComboBoxControl::VisibleRows() const {
    const int room = std::max(0, m_droppedHeight - BoxHeight() - 2);
    const int fit = std::max(1, room / ItemHeight());
    return std::clamp(m_items.Count(), 1, fit);
}

// ---- painting --------------------------------------------------------------

void ComboBoxControl::Paint(HDC dc) {
    ScopedFont scopedFont(dc, Font());
    const bool isEnabled = Enabled();
    RECT client = ClientRectOf(m_hwnd);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    PaintField(dc, isEnabled);
    PaintButton(dc, isEnabled);
}

void ComboBoxControl::PaintField(HDC dc, bool isEnabled) const {
    RECT field = FieldRect();
    // The parent may set its own colors in the DC here, so this must come before the text colors
    // below, which override them for a highlighted or disabled box.
    HBRUSH back =
        AskParentForColors(m_hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOWTEXT, isEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
    FillRect(dc, &field, back);
    RECT item = field;
    InflateRect(&item, -1, -1);
    // While the list is open it shows the highlight, so the box drops its own.
    const bool highlighted = m_focused && !m_dropped && isEnabled;
    if (highlighted) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!isEnabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (m_items.Valid(m_selection)) {
        const std::string& text = m_items.At(m_selection).text;
        RECT textArea = item;
        textArea.left += 2;
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Drawn last, since the fill and the text would cover it.
    if (highlighted) DrawFocusRect(dc, &item);
}

void ComboBoxControl::PaintButton(HDC dc, bool isEnabled) const {
    RECT button = ButtonRect();
    UINT state = DFCS_SCROLLCOMBOBOX;
    if (m_dropped) state |= DFCS_PUSHED | DFCS_FLAT;
    if (!isEnabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &button, DFC_SCROLL, state);
}

}  // namespace win::controls
