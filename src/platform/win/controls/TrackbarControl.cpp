// The "msctls_trackbar32" class, horizontal: a channel and a thumb that the
// mouse drags or pages and the keys step. The position changes first; the
// parent hears of it through WM_HSCROLL and reads it with TBM_GETPOS.
#include <algorithm>

#include "platform/win/Resources.h"
#include "platform/win/controls/ControlSupport.h"
#include "platform/win/controls/TrackbarGeometry.h"

namespace win::controls {

namespace {

constexpr UINT_PTR kPageRepeatTimer = 1;
constexpr UINT kPageRepeatFirstMs = 400;
constexpr UINT kPageRepeatMs = 100;

// Holds one trackbar's range, position and tracking state. User input goes through StepBy, which
// stores the clamped position before it notifies the parent, while the TBM_ setters change state
// without a scroll message. Tracking records what the captured mouse is doing: dragging the thumb
// or paging the channel. Parent handlers run inside Notify and may destroy the control, so steps
// that follow a notification depend on its result.
class TrackbarControl {
public:
    TrackbarControl(HWND hwnd, const CREATESTRUCTA&) : m_hwnd(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    enum class Tracking { None, Thumb, Paging };

    // Built afresh from the current client rectangle and range on each call, so a resize or a new
    // range needs no cached layout to be updated.
    TrackbarGeometry Geometry() const { return TrackbarGeometry{ClientRectOf(m_hwnd), m_min, m_max}; }
    // With no explicit size, the range 0 to 100 gives a page of 20. A range of 0 to 3 divides down
    // to 0, so the minimum of 1 keeps paging from standing still.
    int PageSize() const { return m_pageSize > 0 ? m_pageSize : std::max(1, (m_max - m_min) / 5); }

    void Paint(HDC dc);
    void PaintChannel(HDC dc, const TrackbarGeometry& geo) const;
    void PaintThumb(HDC dc, const TrackbarGeometry& geo) const;
    static void PaintPointedThumb(HDC dc, RECT thumb, HBRUSH face);
    void PaintFocus(HDC dc) const;

    // Program setters: clamp, return early when unchanged, repaint, no notice.
    void SetPosition(int position);
    void SetRange(int low, int high);
    // Returns false when the control is gone.
    bool Notify(WORD code);
    bool StepBy(WORD code, int newPosition);

    void OnMouseDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnMouseUp();
    void PageTowardsPointer();
    void EndTracking(bool notifyParent);
    void OnKeyDown(WPARAM key);
    void OnKeyUp(WPARAM key);

    HWND m_hwnd;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_pageSize = 0;  // 0: a fifth of the range
    int m_lineSize = 1;
    bool m_focused = false;
    Tracking m_tracking = Tracking::None;
    // Horizontal distance from the thumb's centre to the point where it was grabbed; used only
    // during a thumb drag.
    int m_dragOffset = 0;
    POINT m_pointer;
    // Set by a key that steps the thumb, so that its release sends one TB_ENDTRACK however often
    // the key repeated.
    bool m_keyStepping = false;
};

StateTable<TrackbarControl>& Trackbars() {
    static StateTable<TrackbarControl> table;
    return table;
}

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Trackbars(), hwnd, msg, wParam, lParam);
}

LRESULT TrackbarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kPageRepeatTimer);
        if (m_tracking != Tracking::None && GetCapture() == m_hwnd) {
            // Cleared before ReleaseCapture, because the WM_CAPTURECHANGED it sends would
            // otherwise reach EndTracking and notify the parent in the middle of destruction.
            m_tracking = Tracking::None;
            ReleaseCapture();
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so reporting the background as erased avoids a
        // second fill and its flicker.
        return 1;
    case WM_GETDLGCODE:
        // Without this the dialog manager would take the arrow keys to move between controls, and
        // OnKeyDown would not see them in a dialog.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = msg == WM_SETFOCUS;
        // Losing the focus ends a drag or paging with TB_ENDTRACK but no TB_THUMBPOSITION; the
        // position reached so far stays.
        if (!m_focused) EndTracking(true);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        if (!wParam) EndTracking(true);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_SIZE:
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp();
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. When that is this control, tracking goes
        // on; otherwise the button release may never arrive here, so tracking ends now.
        if (reinterpret_cast<HWND>(lParam) != m_hwnd) EndTracking(true);
        return 0;
    case WM_TIMER:
        if (wParam == kPageRepeatTimer && m_tracking == Tracking::Paging) {
            // Setting the same timer id replaces the first 400 ms delay with the 100 ms repeat. It
            // comes before the paging step because the parent may end tracking in its handler, and
            // a timer set afterwards would start again.
            SetTimer(m_hwnd, kPageRepeatTimer, kPageRepeatMs, nullptr);
            PageTowardsPointer();
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(wParam);
        return 0;
    case TBM_GETPOS:
        return m_position;
    case TBM_GETRANGEMIN:
        return m_min;
    case TBM_GETRANGEMAX:
        return m_max;
    case TBM_SETPOS:
        SetPosition(static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // Both ends are unsigned 16-bit words here, so this message covers 0 to 65535: MAKELONG(0,
        // 10) gives 0 to 10. Negative or larger limits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        SetRange(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(static_cast<int>(lParam), m_max);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(m_min, static_cast<int>(lParam));
        return 0;
    case TBM_SETPAGESIZE: {
        // The effective size is returned, not the stored 0. On the default range the first call
        // returns 20, and sending 20 back fixes the page at 20 instead of restoring a fifth of the
        // range; 0 or a negative value does that.
        const int previous = PageSize();
        m_pageSize = std::max(0, static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETPAGESIZE:
        return PageSize();
    case TBM_SETLINESIZE: {
        const int previous = m_lineSize;
        m_lineSize = std::max(1, static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETLINESIZE:
        return m_lineSize;
    case TBM_GETTHUMBRECT:
        if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = Geometry().ThumbRect(m_position);
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = Geometry().ChannelRect();
        return 0;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- painting --------------------------------------------------------------

void TrackbarControl::Paint(HDC dc) {
    RECT client = ClientRectOf(m_hwnd);
    // As Windows does, the trackbar asks for its background as a static.
    FillRect(dc, &client, AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT, COLOR_BTNFACE));
    const TrackbarGeometry geo = Geometry();
    PaintChannel(dc, geo);
    PaintThumb(dc, geo);
    if (m_focused) PaintFocus(dc);
}

void TrackbarControl::PaintChannel(HDC dc, const TrackbarGeometry& geo) const {
    RECT channel = geo.ChannelRect();
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
}

void TrackbarControl::PaintThumb(HDC dc, const TrackbarGeometry& geo) const {
    RECT thumb = geo.ThumbRect(m_position);
    // The lighter face marks a drag in progress, which is why starting and ending tracking both
    // invalidate the control.
    HBRUSH face = GetSysColorBrush(m_tracking == Tracking::Thumb ? COLOR_3DLIGHT : COLOR_BTNFACE);
    const LONG style = StyleOf(m_hwnd);
    if (style & (TBS_BOTH | TBS_TOP)) {
        FillRect(dc, &thumb, face);
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        return;
    }
    PaintPointedThumb(dc, thumb, face);
}

void TrackbarControl::PaintPointedThumb(HDC dc, RECT thumb, HBRUSH face) {
    // The classic bottom-pointing thumb: a raised body over a point as deep as
    // half the thumb is wide.
    const int point = (thumb.right - thumb.left) / 2;
    RECT body{thumb.left, thumb.top, thumb.right, thumb.bottom - point};
    FillRect(dc, &body, face);
    // The bottom edge is left out because the point continues the body there.
    DrawEdge(dc, &body, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // Each row loses one pixel on both sides. A thumb 11 wide has a point of 5 rows, with widths
    // 11, 9, 7, 5 and 3.
    for (int i = 0; i < point; ++i) {
        const int y = body.bottom + i;
        const RECT row{thumb.left + i, y, thumb.right - i, y + 1};
        FillRect(dc, &row, face);
        SetPixel(dc, thumb.left + i, y, light);
        SetPixel(dc, thumb.right - 1 - i, y, dark);
        // The shadow lies just inside the dark edge. In a row only two pixels wide it would land
        // on the light pixel, so it is skipped.
        if (thumb.right - 2 - i > thumb.left + i) SetPixel(dc, thumb.right - 2 - i, y, shadow);
    }
}

void TrackbarControl::PaintFocus(HDC dc) const {
    const RECT client = ClientRectOf(m_hwnd);
    DrawFocusRect(dc, &client);
}

// ---- position and range ----------------------------------------------------

void TrackbarControl::SetPosition(int position) {
    position = std::clamp(position, m_min, m_max);
    // An unchanged position raises no accessibility event and no repaint, for instance when a step
    // is clamped at the end of the range.
    if (position == m_position) return;
    m_position = position;
    win::core::TellAccessible(m_hwnd, display::AccessibleChange::Value);
    // The redraw flag of TBM_SETPOS is not needed: a stale thumb helps no one.
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void TrackbarControl::SetRange(int low, int high) {
    // Keeps m_min <= m_max, which std::clamp requires. A reversed pair collapses onto its low end:
    // 50 and 20 become 50 to 50.
    if (high < low) high = low;
    if (low == m_min && high == m_max) return;
    m_min = low;
    m_max = high;
    m_position = std::clamp(m_position, m_min, m_max);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

bool TrackbarControl::Notify(WORD code) {
    HWND parent = GetParent(m_hwnd);
    if (parent) {
        // As Windows does, only the thumb's messages carry the position.
        const bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
        // Only the low 16 bits fit in the message: position 70000 arrives as 4464, so the parent
        // needs TBM_GETPOS for the full value.
        const WORD position = carriesPosition ? static_cast<WORD>(m_position) : 0;
        const UINT msg = (StyleOf(m_hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // Sent synchronously, so the parent's handler has finished, and may have destroyed this
        // window, when the call returns.
        SendMessageA(parent, msg, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(m_hwnd));
    }
    return IsWindow(m_hwnd) != FALSE;
}

// Notifies even when clamping left the position unchanged: a right arrow at the maximum still
// sends TB_LINEDOWN.
bool TrackbarControl::StepBy(WORD code, int newPosition) {
    SetPosition(newPosition);
    return Notify(code);
}

// ---- mouse -----------------------------------------------------------------

void TrackbarControl::OnMouseDown(POINT pt) {
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    // SetFocus runs focus handlers that may destroy the window. A press during tracking is ignored
    // so that it cannot restart the drag or the timer.
    if (!IsWindow(m_hwnd) || m_tracking != Tracking::None) return;
    const TrackbarGeometry geo = Geometry();
    const RECT thumb = geo.ThumbRect(m_position);
    m_pointer = pt;
    SetCapture(m_hwnd);
    if (PtInRect(&thumb, pt)) {
        m_tracking = Tracking::Thumb;
        // Keeps the thumb from jumping to the pointer. With the centre at 50 and a press at 53 the
        // offset is 3, so a move to 73 looks up the position at 70.
        m_dragOffset = pt.x - geo.ThumbCentreX(m_position);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    m_tracking = Tracking::Paging;
    SetTimer(m_hwnd, kPageRepeatTimer, kPageRepeatFirstMs, nullptr);
    PageTowardsPointer();
}

void TrackbarControl::OnMouseMove(POINT pt) {
    // Stored while paging too, because the repeat timer pages towards the latest pointer position.
    m_pointer = pt;
    if (m_tracking != Tracking::Thumb) return;
    const int position = Geometry().PositionAtX(pt.x - m_dragOffset);
    if (position == m_position) return;
    StepBy(TB_THUMBTRACK, position);
}

void TrackbarControl::PageTowardsPointer() {
    // Pages until the thumb reaches the pointer, then waits there.
    const RECT thumb = Geometry().ThumbRect(m_position);
    // A pointer level with the thumb causes no step. The right edge counts as outside, as it does
    // in PtInRect.
    if (m_pointer.x < thumb.left)
        StepBy(TB_PAGEUP, m_position - PageSize());
    else if (m_pointer.x >= thumb.right)
        StepBy(TB_PAGEDOWN, m_position + PageSize());
}

void TrackbarControl::OnMouseUp() {
    if (m_tracking == Tracking::None) return;
    // A drag ends with TB_THUMBPOSITION, then TB_ENDTRACK, then NM_RELEASEDCAPTURE; paging omits
    // the first.
    if (m_tracking == Tracking::Thumb && !Notify(TB_THUMBPOSITION)) return;
    EndTracking(true);
}

void TrackbarControl::EndTracking(bool notifyParent) {
    if (m_tracking == Tracking::None) return;
    // Cleared first, so that the WM_CAPTURECHANGED from ReleaseCapture below, or a parent handler
    // that moves the focus, finds nothing to end and the notices are not sent twice.
    m_tracking = Tracking::None;
    KillTimer(m_hwnd, kPageRepeatTimer);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (notifyParent && !Notify(TB_ENDTRACK)) return;
    // The parent's handler may have given the capture to another window, which must keep it.
    if (GetCapture() == m_hwnd) ReleaseCapture();
    if (notifyParent) NotifyParentNmhdr(m_hwnd, NM_RELEASEDCAPTURE);
}

// ---- keyboard --------------------------------------------------------------

void TrackbarControl::OnKeyDown(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        // Set before StepBy, since the parent may destroy the control during the notification;
        // nothing touches the members after it.
        m_keyStepping = true;
        StepBy(TB_LINEUP, m_position - m_lineSize);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        m_keyStepping = true;
        StepBy(TB_LINEDOWN, m_position + m_lineSize);
        return;
    case VK_PRIOR:
        m_keyStepping = true;
        StepBy(TB_PAGEUP, m_position - PageSize());
        return;
    case VK_NEXT:
        m_keyStepping = true;
        StepBy(TB_PAGEDOWN, m_position + PageSize());
        return;
    case VK_HOME:
        m_keyStepping = true;
        StepBy(TB_TOP, m_min);
        return;
    case VK_END:
        m_keyStepping = true;
        StepBy(TB_BOTTOM, m_max);
        return;
    default:
        return;
    }
}

void TrackbarControl::OnKeyUp(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        // A release whose press went to another window sends nothing.
        if (m_keyStepping) {
            m_keyStepping = false;
            Notify(TB_ENDTRACK);
        }
        return;
    default:
        return;
    }
}

}  // namespace

void RegisterTrackbarClass() {
    WNDCLASSA wc;
    // No redraw-on-resize styles are needed, because WM_SIZE invalidates the whole client area.
    wc.style = 0;
    wc.lpfnWndProc = TrackbarProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = TRACKBAR_CLASS;
    RegisterClassA(&wc);
}

}  // namespace win::controls
