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

// State and behavior of one popup list. It owns no items: counts, texts, font and row height are
// fetched from the box at each use, so they cannot go stale, and a vanished box reads as an empty
// list. Closing goes through the box's CloseUp, which calls back into Hide, so both sides agree on
// whether the list is open.
class ComboDropList {
public:
    // The creation parameter is the combo box's window handle, as passed by CreateComboDropList.
    ComboDropList(HWND hwnd, const CREATESTRUCTA& cs)
        : m_hwnd(hwnd), m_combo(static_cast<HWND>(static_cast<HWND__*>(cs.lpCreateParams))) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    void Show(const RECT& screenRect, int highlight, bool byOpeningPress);
    void Hide();
    int Highlight() const { return m_highlight; }
    void SetHighlight(int index);
    void ScrollBy(int rows);

private:
    std::shared_ptr<ComboBoxControl> Combo() const { return FindComboBox(m_combo); }
    int Count() const;
    int ItemHeight() const;

    // ---- geometry, shared by painting and hit-testing ----
    int VisibleRows() const;
    bool HasScrollBar() const { return Count() > VisibleRows(); }
    RECT ItemsRect() const;
    RECT ScrollBarRect() const;
    RECT UpArrowRect() const;
    RECT DownArrowRect() const;
    RECT ThumbRect() const;
    RECT RowRect(int row) const;
    int IndexAt(POINT pt) const;  // -1 outside the items

    void Paint(HDC dc);
    void PaintItems(HDC dc, const ComboBoxControl& box) const;
    void PaintScrollBar(HDC dc) const;
    static void PaintArrow(HDC dc, RECT box, bool up);

    void OnMouseDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnMouseUp(POINT pt);
    void EnsureVisible(int index);
    void SetTop(int top);
    void Cancel();

    HWND m_hwnd;
    HWND m_combo;
    bool m_shown = false;
    // An index into the items, not a row on screen; -1 for none. It may be scrolled out of view.
    int m_highlight = -1;
    // Index of the item in the first row.
    int m_top = 0;
    bool m_openingPress = false;  // the press that opened the list is still held
    // Set by a press on the list outside its scroll bar; the release then may complete a pick.
    bool m_pressInside = false;
    bool m_draggingThumb = false;
    // Distance from the top of the thumb to the point where it was grabbed, so the thumb does not
    // jump under the pointer when a drag starts.
    int m_thumbGrabOffset = 0;
};

StateTable<ComboDropList>& DropLists() {
    static StateTable<ComboDropList> table;
    return table;
}

LRESULT DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(DropLists(), hwnd, msg, wParam, lParam);
}

LRESULT ComboDropList::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // the combo box keeps the focus
    // A right press takes the same path, so it also closes the list when it falls outside.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        ScrollBy(-3 * (static_cast<short>(HIWORD(wParam)) / 120));
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so clicks elsewhere would no longer be seen and the list
        // has to close. When Hide gives up the capture itself, m_shown is already false and
        // nothing is canceled twice.
        if (m_shown && reinterpret_cast<HWND>(lParam) != m_hwnd) Cancel();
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

int ComboDropList::Count() const {
    auto box = Combo();
    return box ? box->Items().Count() : 0;
}

int ComboDropList::ItemHeight() const {
    auto box = Combo();
    // The fallback must not be zero, because row counts and hit tests divide by it.
    return box ? box->ItemHeight() : 15;
}

// ---- geometry --------------------------------------------------------------

int ComboDropList::VisibleRows() const {
    const RECT client = ClientRectOf(m_hwnd);
    // Undoes the sum in DropDown: a client height of 110 less the frame of 2 holds 6 rows of 18.
    // It uses the window height alone and not ItemsRect, which itself depends on whether a scroll
    // bar is needed.
    return std::max(1, static_cast<int>(client.bottom - client.top - 2) / ItemHeight());
}

RECT ComboDropList::ScrollBarRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -1, -1);
    // Without a scroll bar the result is an empty strip at the right edge, so ItemsRect gets the
    // full width without a case of its own.
    if (!HasScrollBar()) return RECT{rc.right, rc.top, rc.right, rc.bottom};
    rc.left = std::max(rc.left, rc.right - std::max(12, GetSystemMetrics(SM_CXVSCROLL)));
    return rc;
}

RECT ComboDropList::ItemsRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    InflateRect(&rc, -1, -1);
    rc.right = ScrollBarRect().left;
    return rc;
}

RECT ComboDropList::UpArrowRect() const {
    RECT bar = ScrollBarRect();
    // Square arrows, but each at most half the bar's height, so they cannot overlap in a very low
    // list and the track is never negative.
    const int side = std::min(static_cast<int>(bar.right - bar.left), static_cast<int>(bar.bottom - bar.top) / 2);
    return RECT{bar.left, bar.top, bar.right, bar.top + side};
}

RECT ComboDropList::DownArrowRect() const {
    RECT bar = ScrollBarRect();
    const int side = std::min(static_cast<int>(bar.right - bar.left), static_cast<int>(bar.bottom - bar.top) / 2);
    return RECT{bar.left, bar.bottom - side, bar.right, bar.bottom};
}

// Thumb length shows the visible share, its offset the scroll position. With a track of 74, 20
// items and 6 rows, the length is 74 * 6 / 20 = 22. Of the 14 possible steps, m_top 7 gives an
// offset of 52 * 7 / 14 = 26, and m_top 14 gives 52, which puts the thumb at the end of the track.
RECT ComboDropList::ThumbRect() const {
    const RECT up = UpArrowRect();
    const RECT down = DownArrowRect();
    const int track = down.top - up.bottom;
    const int total = std::max(1, Count());
    const int rows = VisibleRows();
    // The thumb keeps at least 8 pixels to grab; the inner min holds the lower bound within the
    // upper one when the track is shorter than that.
    const int length = std::clamp(track * rows / total, std::min(8, track), track);
    // At least 1, as it is the divisor in the next line.
    const int movable = std::max(1, total - rows);
    const int offset = (track - length) * std::clamp(m_top, 0, movable) / movable;
    return RECT{up.left, up.bottom + offset, up.right, up.bottom + offset + length};
}

RECT ComboDropList::RowRect(int row) const {
    const RECT items = ItemsRect();
    const int top = items.top + row * ItemHeight();
    return RECT{items.left, top, items.right, top + ItemHeight()};
}

int ComboDropList::IndexAt(POINT pt) const {
    const RECT items = ItemsRect();
    if (!PtInRect(&items, pt)) return -1;
    const int row = (pt.y - items.top) / ItemHeight();
    const int index = m_top + row;
    // Rejects blank rows after the last item and a partial strip below the last full row, which
    // PaintItems leaves empty too.
    return index < Count() && row < VisibleRows() ? index : -1;
}

// ---- painting --------------------------------------------------------------

void ComboDropList::Paint(HDC dc) {
    auto box = Combo();
    if (!box) return;
    ScopedFont font(dc, box->Font());
    RECT client = ClientRectOf(m_hwnd);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    PaintItems(dc, *box);
    if (HasScrollBar()) PaintScrollBar(dc);
}

void ComboDropList::PaintItems(HDC dc, const ComboBoxControl& box) const {
    RECT items = ItemsRect();
    FillRect(dc, &items, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    const int rows = VisibleRows();
    // Stops at the last item, so a list with more rows than items leaves the rest as plain
    // background.
    for (int row = 0; row < rows && m_top + row < box.Items().Count(); ++row) {
        const int index = m_top + row;
        RECT rc = RowRect(row);
        const bool highlighted = index == m_highlight;
        if (highlighted) FillRect(dc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::string& text = box.Items().At(index).text;
        RECT textArea = rc;
        textArea.left += 2;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void ComboDropList::PaintArrow(HDC dc, RECT box, bool up) {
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

void ComboDropList::PaintScrollBar(HDC dc) const {
    RECT bar = ScrollBarRect();
    FillRect(dc, &bar, GetSysColorBrush(COLOR_3DLIGHT));
    PaintArrow(dc, UpArrowRect(), true);
    PaintArrow(dc, DownArrowRect(), false);
    RECT thumb = ThumbRect();
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

// ---- showing and scrolling -------------------------------------------------

void ComboDropList::Show(const RECT& screenRect, int highlightIndex, bool byOpeningPress) {
    m_shown = true;
    m_openingPress = byOpeningPress;
    m_pressInside = false;
    m_draggingThumb = false;
    // The window gets its size before EnsureVisible, which counts rows from the client area.
    // Neither this call nor SW_SHOWNA activates the popup, so the keyboard stays with the box.
    SetWindowPos(m_hwnd, HWND_TOPMOST, screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                 screenRect.bottom - screenRect.top, SWP_NOACTIVATE);
    m_highlight = highlightIndex;
    // Starts from the top, then scrolls just far enough: with 6 rows, a highlight on item 9 makes
    // item 4 the first row.
    m_top = 0;
    EnsureVisible(highlightIndex);
    ShowWindow(m_hwnd, SW_SHOWNA);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // With the capture, presses outside the list arrive here too, which is how OnMouseDown can
    // close it.
    SetCapture(m_hwnd);
}

void ComboDropList::Hide() {
    if (!m_shown) return;
    // Must come before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once,
    // and with m_shown still set that would be taken for a cancel.
    m_shown = false;
    m_draggingThumb = false;
    ShowWindow(m_hwnd, SW_HIDE);
    if (GetCapture() == m_hwnd) ReleaseCapture();
}

void ComboDropList::SetHighlight(int index) {
    // An index past the end is ignored rather than clamped; -1 is allowed and removes the
    // highlight.
    if (index < -1 || index >= Count() || index == m_highlight) return;
    m_highlight = index;
    EnsureVisible(index);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Scrolls by the least amount that shows the item: above the view it becomes the first row, below
// it the last.
void ComboDropList::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < m_top)
        SetTop(index);
    else if (index >= m_top + VisibleRows())
        SetTop(index - VisibleRows() + 1);
}

void ComboDropList::SetTop(int top) {
    // The last page stays full: 20 items in 6 rows allow a top of at most 14. Callers such as
    // ScrollBy can therefore pass any value, and a list that fits stays at 0.
    top = std::clamp(top, 0, std::max(0, Count() - VisibleRows()));
    if (top == m_top) return;
    m_top = top;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboDropList::ScrollBy(int rows) { SetTop(m_top + rows); }

void ComboDropList::Cancel() {
    if (!m_shown) return;
    // The box must do the closing so that its dropped state and its notices to the parent follow.
    // Hide is called directly only when there is no box left to ask.
    if (auto box = Combo())
        box->CloseUp(false, -1);
    else
        Hide();
}

// ---- mouse -----------------------------------------------------------------

void ComboDropList::OnMouseDown(POINT pt) {
    const RECT client = ClientRectOf(m_hwnd);
    // A new press means the one that opened the list is over; from here a pick needs its own press
    // on the list.
    m_openingPress = false;
    // The captured mouse reports points outside the client area too. A press there cancels the
    // list, and that includes a press on the combo box itself.
    if (!PtInRect(&client, pt)) {
        Cancel();
        return;
    }
    if (HasScrollBar()) {
        const RECT bar = ScrollBarRect();
        // Presses on the bar return before m_pressInside is set, so they scroll without starting a
        // pick. Beside the thumb the list moves by a page less one row.
        if (PtInRect(&bar, pt)) {
            const RECT up = UpArrowRect();
            const RECT down = DownArrowRect();
            const RECT thumb = ThumbRect();
            if (PtInRect(&up, pt))
                ScrollBy(-1);
            else if (PtInRect(&down, pt))
                ScrollBy(1);
            else if (PtInRect(&thumb, pt)) {
                m_draggingThumb = true;
                m_thumbGrabOffset = pt.y - thumb.top;
            } else
                ScrollBy(pt.y < thumb.top ? -(VisibleRows() - 1) : VisibleRows() - 1);
            return;
        }
    }
    // Set even when no item is under the pointer, so the user can press on a blank part, slide
    // onto an item and release there.
    m_pressInside = true;
    const int index = IndexAt(pt);
    if (index >= 0) SetHighlight(index);
}

void ComboDropList::OnMouseMove(POINT pt) {
    if (m_draggingThumb) {
        const RECT up = UpArrowRect();
        const RECT down = DownArrowRect();
        const RECT thumb = ThumbRect();
        // The distance the thumb can travel, kept at 1 or more for the division below.
        const int room = std::max(1, static_cast<int>((down.top - up.bottom) - (thumb.bottom - thumb.top)));
        const int movable = std::max(0, Count() - VisibleRows());
        const int offset = std::clamp(static_cast<int>(pt.y - m_thumbGrabOffset - up.bottom), 0, room);
        // Turns the thumb position back into a first row, the reverse of ThumbRect, rounded to the
        // nearest by adding half the divisor. With room 52 and 14 steps, offset 26 gives (364 +
        // 26) / 52 = 7.
        SetTop((offset * movable + room / 2) / room);
        return;
    }
    // Off the items the highlight stays where it was, so Enter still has an item to take.
    const int index = IndexAt(pt);
    if (index >= 0) SetHighlight(index);
}

void ComboDropList::OnMouseUp(POINT pt) {
    // Ending a thumb drag picks nothing, even if the pointer has slid over an item.
    if (m_draggingThumb) {
        m_draggingThumb = false;
        return;
    }
    const int index = IndexAt(pt);
    // Two gestures pick an item: a press and release on the list, or one press on the box held
    // down, dragged to an item and released. The flags are cleared before CloseUp, whose notices
    // run program code that might open the list again.
    const bool completesPick = m_pressInside || m_openingPress;
    m_pressInside = false;
    m_openingPress = false;
    // Releasing the opening press anywhere but on an item leaves the list open.
    if (index < 0 || !completesPick) return;
    if (auto box = Combo()) box->CloseUp(true, index);
}

}  // namespace

void RegisterComboDropListClass() {
    WNDCLASSA wc;
    // Asks Windows to save the screen area under the popup, so closing it need not repaint the
    // windows below.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DropListProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDropListClass;
    RegisterClassA(&wc);
}

HWND CreateComboDropList(HWND combo) {
    // The popup is owned by the top-level window rather than being a child of the box, so it is
    // not clipped to the box, stays above its owner and is destroyed with it.
    HWND owner = GetAncestor(combo, GA_ROOT);
    // Created hidden at one pixel; Show gives it its place and size each time it drops. The last
    // argument carries the box's handle to the ComboDropList constructor.
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kDropListClass, "", WS_POPUP, 0, 0, 1, 1, owner, nullptr,
                           GetModuleHandleA(nullptr), combo);
}

// This and the functions below are the box's side of the link. They take a window handle and do
// nothing if no list state belongs to it, so a null or destroyed list needs no check by the
// caller.
void ShowComboDropList(HWND list, const RECT& screenRect, int highlight, bool byOpeningPress) {
    if (auto state = DropLists().Find(list)) state->Show(screenRect, highlight, byOpeningPress);
}

void HideComboDropList(HWND list) {
    if (auto state = DropLists().Find(list)) state->Hide();
}

int ComboDropListHighlight(HWND list) {
    auto state = DropLists().Find(list);
    // The -1 for a missing list reads like no highlight: CloseUp then leaves the selection alone,
    // and the arrow keys start at the first item.
    return state ? state->Highlight() : -1;
}

void ComboDropListSetHighlight(HWND list, int index) {
    if (auto state = DropLists().Find(list)) state->SetHighlight(index);
}

// Positive rows move toward the end of the list; the highlight keeps its item and may leave the
// view.
void ComboDropListScroll(HWND list, int rows) {
    if (auto state = DropLists().Find(list)) state->ScrollBy(rows);
}

}  // namespace win::controls
