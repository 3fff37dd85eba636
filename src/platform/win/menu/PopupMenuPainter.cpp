/*
 * Paints a whole popup menu in one go: background and raised edge first, then each row from its
 * layout rectangle. A row's highlight goes down before its text, and the check mark and submenu
 * arrow reuse the colour chosen for that text. Nothing is kept between calls, but the DC is left
 * with a changed text colour and background mode.
 */
#include "platform/win/menu/PopupMenuPainter.h"

namespace win::menu {

namespace {

void FillColor(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawCheckMark(HDC dc, const RECT& item, int left, COLORREF color) {
    // A seven-pixel tick, three pixels thick, down to the left then up.
    static constexpr int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
    // The seven-pixel tick sits in the middle of the 17-pixel check column, with five pixels on
    // either side.
    int x0 = left + 5;
    // The lowest column starts at 4 and is 3 thick, so the tick is 7 high; in an 18-pixel row it
    // starts 5 down.
    int y0 = item.top + (item.bottom - item.top - 7) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < 7; ++i) {
        RECT column{x0 + i, y0 + kDrop[i], x0 + i + 1, y0 + kDrop[i] + 3};
        FillRect(dc, &column, brush);
    }
    DeleteObject(brush);
}

void DrawSubmenuArrow(HDC dc, const RECT& item, COLORREF color) {
    int x0 = item.right - 10;
    int mid = (item.top + item.bottom) / 2;
    // Four columns 7, 5, 3 and 1 pixels high form a triangle pointing right, its tip seven pixels
    // in from the row's right edge.
    for (int i = 0; i < 4; ++i) FillColor(dc, x0 + i, mid - 3 + i, x0 + i + 1, mid + 4 - i, color);
}

void DrawLabels(HDC dc, const MenuItem& item, const PopupLayout& layout, const RECT& r, int dx, int dy,
                COLORREF color) {
    SetTextColor(dc, color);
    std::string label = LabelPart(item.text);
    RECT labelRect{layout.textLeft + dx, r.top + dy, r.right + dx, r.bottom + dy};
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &labelRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    std::string accelerator = AcceleratorPart(item.text);
    if (!accelerator.empty()) {
        // Starts at the label's left edge but is right-aligned, so accelerators line up on their
        // last character.
        RECT acceleratorRect{layout.textLeft + dx, r.top + dy, layout.acceleratorRight + dx, r.bottom + dy};
        DrawTextA(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &acceleratorRect,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
}

}  // namespace

void PaintPopupMenu(HDC dc, const Menu& menu, const PopupLayout& layout, int selected) {
    RECT client{0, 0, layout.size.cx, layout.size.cy};
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    // Keeps the text from filling its background over the highlight or the embossed copy.
    SetBkMode(dc, TRANSPARENT);

    // Bounded by both lists, since the menu may have gained or lost items after the layout was
    // computed.
    for (size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const RECT& r = layout.items[i];
        if (item.IsSeparator()) {
            // A separator from 21 to 30 gives y = 24: a shadow line there and a highlight line at
            // 25 make a groove.
            int y = (r.top + r.bottom) / 2 - 1;
            FillColor(dc, r.left + 1, y, r.right - 1, y + 1, GetSysColor(COLOR_BTNSHADOW));
            FillColor(dc, r.left + 1, y + 1, r.right - 1, y + 2, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool isSelected = static_cast<int>(i) == selected;
        bool grayed = !item.IsEnabled();
        COLORREF text = GetSysColor(COLOR_MENUTEXT);
        if (isSelected) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            // A selected disabled item is drawn flat in gray, without the embossed copy.
            text = grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (grayed && !isSelected) {
            // The embossed look of a disabled item: a light copy one pixel
            // down and right, then the shadow copy in place.
            DrawLabels(dc, item, layout, r, 1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            text = GetSysColor(COLOR_BTNSHADOW);
        }
        DrawLabels(dc, item, layout, r, 0, 0, text);
        if (item.flags & MF_CHECKED) DrawCheckMark(dc, r, layout.checkLeft, text);
        if (item.submenu) DrawSubmenuArrow(dc, r, text);
    }
}

}  // namespace win::menu
