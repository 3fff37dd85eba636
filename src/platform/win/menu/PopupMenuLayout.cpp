/*
 * Turns a menu's items into pixel rectangles in two passes: the first finds the widest label and
 * accelerator, the second stacks the rows. ItemAt reads those same rectangles back. The result is
 * a snapshot and does not follow later changes to the items.
 */
#include "platform/win/menu/PopupMenuLayout.h"

#include <algorithm>

namespace win::menu {

namespace {

// DT_CALCRECT only measures, widening the rectangle without drawing.
int TextWidth(HDC dc, const std::string& text, UINT format) {
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

}  // namespace

PopupLayout ComputePopupLayout(const Menu& menu, HDC dc) {
    constexpr int kCheckColumn = 17;
    constexpr int kAcceleratorGap = 16;
    constexpr int kRightMargin = 17;
    constexpr int kMinWidth = 80;

    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    int itemHeight = std::max(static_cast<int>(tm.tmHeight) + 5, 17);

    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        // Format 0 leaves '&' out of the label's width; accelerators are drawn with DT_NOPREFIX,
        // so theirs counts it.
        labelWidth = std::max(labelWidth, TextWidth(dc, LabelPart(item.text), 0));
        acceleratorWidth = std::max(acceleratorWidth, TextWidth(dc, AcceleratorPart(item.text), DT_NOPREFIX));
    }

    PopupLayout layout;
    layout.checkLeft = kMenuBorder;
    layout.textLeft = kMenuBorder + kCheckColumn;
    // With a label of 60 and an accelerator of 40: 20 + 60 + 16 + 40 + 17 + 3 = 156, and
    // accelerators end at 136.
    int width = layout.textLeft + labelWidth + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) +
                kRightMargin + kMenuBorder;
    width = std::max(width, kMinWidth);
    layout.acceleratorRight = width - kMenuBorder - kRightMargin;

    int y = kMenuBorder;
    for (const MenuItem& item : menu.items) {
        int height = item.IsSeparator() ? kMenuSeparatorHeight : itemHeight;
        layout.items.push_back(RECT{kMenuBorder, y, width - kMenuBorder, y + height});
        y += height;
    }
    layout.size = SIZE{width, y + kMenuBorder};
    return layout;
}

int ItemAt(const PopupLayout& layout, POINT pt) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        // PtInRect leaves out the right and bottom edges, so a shared edge belongs to the lower
        // row. Separators are reported too.
        if (PtInRect(&layout.items[i], pt)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace win::menu
