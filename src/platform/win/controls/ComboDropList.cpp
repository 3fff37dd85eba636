// The list of a drop-down combo box: a popup window below (or above) the
// box that holds the mouse capture while it is shown, so that a click
// anywhere else closes it. The combo box keeps the keyboard and owns the
// items; the list shows them, follows the pointer and reports a pick.
#include <algorithm>

#include "platform/win/Resources.h"
#include "platform/win/controls/ComboBoxControl.h"

namespace win::controls {

namespace {

constexpr const char* kDropListClass = "tonecast_ComboDropList";

class ComboDropList {
public:
    ComboDropList(HWND hwnd, const CREATESTRUCTA& cs)
        : m_hwnd(hwnd), m_combo(static_cast<HWND>(static_cast<HWND__*>(cs.lpCreateParams))) {}

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

    void show(const RECT& screenRect, int highlight, bool byOpeningPress);
    void hide();
    int highlight() const { return m_highlight; }
    void setHighlight(int index);
    void scrollBy(int rows);

private:
    std::shared_ptr<ComboBoxControl> combo() const { return FindComboBox(m_combo); }
    int count() const;
    int itemHeight() const;

    // ---- geometry, shared by painting and hit-testing ----
    int visibleRows() const;
    bool hasScrollBar() const { return count() > visibleRows(); }
    RECT itemsRect() const;
    RECT scrollBarRect() const;
    RECT upArrowRect() const;
    RECT downArrowRect() const;
    RECT thumbRect() const;
    RECT rowRect(int row) const;
    int indexAt(POINT pt) const;  // -1 outside the items

    void paint(HDC dc);
    void paintItems(HDC dc, const ComboBoxControl& box) const;
    void paintScrollBar(HDC dc) const;
    static void paintArrow(HDC dc, RECT box, bool up);

    void onMouseDown(POINT pt);
    void onMouseMove(POINT pt);
    void onMouseUp(POINT pt);
    void ensureVisible(int index);
    void setTop(int top);
    void cancel();

    HWND m_hwnd;
    HWND m_combo;
    bool m_shown = false;
    int m_highlight = -1;
    int m_top = 0;
    bool m_openingPress = false;  // the press that opened the list is still held
    bool m_pressInside = false;
    bool m_draggingThumb = false;
    int m_thumbGrabOffset = 0;
};

StateTable<ComboDropList>& DropLists() {
    static StateTable<ComboDropList> table;
    return table;
}

LRESULT DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(DropLists(), hwnd, msg, wParam, lParam);
}

LRESULT ComboDropList::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // the combo box keeps the focus
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        onMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        onMouseUp(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        scrollBy(-3 * (static_cast<short>(HIWORD(wParam)) / 120));
        return 0;
    case WM_CAPTURECHANGED:
        if (m_shown && reinterpret_cast<HWND>(lParam) != m_hwnd)
            cancel();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
        // Should the list ever get the keyboard, the combo box still decides.
        return SendMessageA(m_combo, msg, wParam, lParam);
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

int ComboDropList::count() const {
    auto box = combo();
    return box ? box->items().count() : 0;
}

int ComboDropList::itemHeight() const {
    auto box = combo();
    return box ? box->itemHeight() : 15;
}

// ---- geometry --------------------------------------------------------------

int ComboDropList::visibleRows() const {
    const RECT client = ClientRectOf(m_hwnd);
    return std::max(1, static_cast<int>(client.bottom - client.top - 2) / itemHeight());
}

RECT ComboDropList::scrollBarRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -1, -1);
    if (!hasScrollBar())
        return RECT{rc.right, rc.top, rc.right, rc.bottom};
    rc.left = std::max(rc.left, rc.right - std::max(12, GetSystemMetrics(SM_CXVSCROLL)));
    return rc;
}

RECT ComboDropList::itemsRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -1, -1);
    rc.right = scrollBarRect().left;
    return rc;
}

RECT ComboDropList::upArrowRect() const {
    RECT bar = scrollBarRect();
    const int side = std::min(static_cast<int>(bar.right - bar.left), static_cast<int>(bar.bottom - bar.top) / 2);
    return RECT{bar.left, bar.top, bar.right, bar.top + side};
}

RECT ComboDropList::downArrowRect() const {
    RECT bar = scrollBarRect();
    const int side = std::min(static_cast<int>(bar.right - bar.left), static_cast<int>(bar.bottom - bar.top) / 2);
    return RECT{bar.left, bar.bottom - side, bar.right, bar.bottom};
}

RECT ComboDropList::thumbRect() const {
    const RECT up = upArrowRect();
    const RECT down = downArrowRect();
    const int track = down.top - up.bottom;
    const int total = std::max(1, count());
    const int rows = visibleRows();
    const int length = std::clamp(track * rows / total, std::min(8, track), track);
    const int movable = std::max(1, total - rows);
    const int offset = (track - length) * std::clamp(m_top, 0, movable) / movable;
    return RECT{up.left, up.bottom + offset, up.right, up.bottom + offset + length};
}

RECT ComboDropList::rowRect(int row) const {
    const RECT items = itemsRect();
    const int top = items.top + row * itemHeight();
    return RECT{items.left, top, items.right, top + itemHeight()};
}

int ComboDropList::indexAt(POINT pt) const {
    const RECT items = itemsRect();
    if (!PtInRect(&items, pt))
        return -1;
    const int row = (pt.y - items.top) / itemHeight();
    const int index = m_top + row;
    return index < count() && row < visibleRows() ? index : -1;
}

// ---- painting --------------------------------------------------------------

void ComboDropList::paint(HDC dc) {
    auto box = combo();
    if (!box)
        return;
    ScopedFont font(dc, box->font());
    RECT client = ClientRectOf(m_hwnd);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    paintItems(dc, *box);
    if (hasScrollBar())
        paintScrollBar(dc);
}

void ComboDropList::paintItems(HDC dc, const ComboBoxControl& box) const {
    RECT items = itemsRect();
    FillRect(dc, &items, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const int rows = visibleRows();
    for (int row = 0; row < rows && m_top + row < box.items().count(); ++row) {
        const int index = m_top + row;
        RECT rc = rowRect(row);
        const bool highlighted = index == m_highlight;
        if (highlighted)
            FillRect(dc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::string& text = box.items().at(index).text;
        RECT textArea = rc;
        textArea.left += 2;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void ComboDropList::paintArrow(HDC dc, RECT box, bool up) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    for (int i = 0; i < 4; ++i) {
        const int y = up ? cy - 2 + i : cy + 1 - i;
        const RECT line{cx - i, y, cx + i + 1, y + 1};
        FillRect(dc, &line, ink);
    }
}

void ComboDropList::paintScrollBar(HDC dc) const {
    RECT bar = scrollBarRect();
    FillRect(dc, &bar, GetSysColorBrush(COLOR_3DLIGHT));
    paintArrow(dc, upArrowRect(), true);
    paintArrow(dc, downArrowRect(), false);
    RECT thumb = thumbRect();
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

// ---- showing and scrolling -------------------------------------------------

void ComboDropList::show(const RECT& screenRect, int highlightIndex, bool byOpeningPress) {
    m_shown = true;
    m_openingPress = byOpeningPress;
    m_pressInside = false;
    m_draggingThumb = false;
    SetWindowPos(m_hwnd, HWND_TOPMOST, screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                 screenRect.bottom - screenRect.top, SWP_NOACTIVATE);
    m_highlight = highlightIndex;
    m_top = 0;
    ensureVisible(highlightIndex);
    ShowWindow(m_hwnd, SW_SHOWNA);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    SetCapture(m_hwnd);
}

void ComboDropList::hide() {
    if (!m_shown)
        return;
    m_shown = false;
    m_draggingThumb = false;
    ShowWindow(m_hwnd, SW_HIDE);
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void ComboDropList::setHighlight(int index) {
    if (index < -1 || index >= count() || index == m_highlight)
        return;
    m_highlight = index;
    ensureVisible(index);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboDropList::ensureVisible(int index) {
    if (index < 0)
        return;
    if (index < m_top)
        setTop(index);
    else if (index >= m_top + visibleRows())
        setTop(index - visibleRows() + 1);
}

void ComboDropList::setTop(int top) {
    top = std::clamp(top, 0, std::max(0, count() - visibleRows()));
    if (top == m_top)
        return;
    m_top = top;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboDropList::scrollBy(int rows) { setTop(m_top + rows); }

void ComboDropList::cancel() {
    if (!m_shown)
        return;
    if (auto box = combo())
        box->closeUp(false, -1);
    else
        hide();
}

// ---- mouse -----------------------------------------------------------------

void ComboDropList::onMouseDown(POINT pt) {
    const RECT client = ClientRectOf(m_hwnd);
    m_openingPress = false;
    if (!PtInRect(&client, pt)) {
        cancel();
        return;
    }
    if (hasScrollBar()) {
        const RECT bar = scrollBarRect();
        if (PtInRect(&bar, pt)) {
            const RECT up = upArrowRect();
            const RECT down = downArrowRect();
            const RECT thumb = thumbRect();
            if (PtInRect(&up, pt))
                scrollBy(-1);
            else if (PtInRect(&down, pt))
                scrollBy(1);
            else if (PtInRect(&thumb, pt)) {
                m_draggingThumb = true;
                m_thumbGrabOffset = pt.y - thumb.top;
            } else
                scrollBy(pt.y < thumb.top ? -(visibleRows() - 1) : visibleRows() - 1);
            return;
        }
    }
    m_pressInside = true;
    const int index = indexAt(pt);
    if (index >= 0)
        setHighlight(index);
}

void ComboDropList::onMouseMove(POINT pt) {
    if (m_draggingThumb) {
        const RECT up = upArrowRect();
        const RECT down = downArrowRect();
        const RECT thumb = thumbRect();
        const int room = std::max(1, static_cast<int>((down.top - up.bottom) - (thumb.bottom - thumb.top)));
        const int movable = std::max(0, count() - visibleRows());
        const int offset = std::clamp(static_cast<int>(pt.y - m_thumbGrabOffset - up.bottom), 0, room);
        setTop((offset * movable + room / 2) / room);
        return;
    }
    const int index = indexAt(pt);
    if (index >= 0)
        setHighlight(index);
}

void ComboDropList::onMouseUp(POINT pt) {
    if (m_draggingThumb) {
        m_draggingThumb = false;
        return;
    }
    const int index = indexAt(pt);
    const bool completesPick = m_pressInside || m_openingPress;
    m_pressInside = false;
    m_openingPress = false;
    // Releasing the opening press anywhere but on an item leaves the list open.
    if (index < 0 || !completesPick)
        return;
    if (auto box = combo())
        box->closeUp(true, index);
}

}  // namespace

void RegisterComboDropListClass() {
    WNDCLASSA wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DropListProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDropListClass;
    RegisterClassA(&wc);
}

HWND CreateComboDropList(HWND combo) {
    HWND owner = GetAncestor(combo, GA_ROOT);
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kDropListClass, "", WS_POPUP, 0, 0, 1, 1, owner, nullptr,
                           GetModuleHandleA(nullptr), combo);
}

void ShowComboDropList(HWND list, const RECT& screenRect, int highlight, bool byOpeningPress) {
    if (auto state = DropLists().find(list))
        state->show(screenRect, highlight, byOpeningPress);
}

void HideComboDropList(HWND list) {
    if (auto state = DropLists().find(list))
        state->hide();
}

int ComboDropListHighlight(HWND list) {
    auto state = DropLists().find(list);
    return state ? state->highlight() : -1;
}

void ComboDropListSetHighlight(HWND list, int index) {
    if (auto state = DropLists().find(list))
        state->setHighlight(index);
}

void ComboDropListScroll(HWND list, int rows) {
    if (auto state = DropLists().find(list))
        state->scrollBy(rows);
}

}  // namespace win::controls
