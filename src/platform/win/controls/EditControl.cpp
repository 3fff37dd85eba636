// The "Edit" class, single line: typing, selection by keys and mouse, the
// clipboard, horizontal scrolling and the blinking caret.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Dialog.h"
#include "platform/win/Resources.h"
#include "platform/win/controls/ControlSupport.h"
#include "platform/win/controls/EditText.h"

namespace win::controls {

namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT_PTR kDragScrollTimer = 2;
constexpr UINT kCaretBlinkMs = 530;
constexpr UINT kDragScrollMs = 60;
constexpr int kTextMargin = 2;
constexpr std::size_t kDefaultLimit = 32767;
constexpr std::size_t kUnlimited = 0x7FFFFFFE;

class EditControl {
public:
    EditControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd) { m_text.setText(InitialText(cs)); }

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // ---- state ----
    bool readOnly() const { return (StyleOf(m_hwnd) & ES_READONLY) != 0; }
    bool autoScroll() const { return (StyleOf(m_hwnd) & ES_AUTOHSCROLL) != 0; }
    HFONT font() const { return EffectiveFont(m_font); }

    // ---- geometry, shared by painting and hit-testing ----
    int borderWidth() const;
    RECT textRect() const;
    int lineHeight() const { return m_lineHeight > 0 ? m_lineHeight : (m_lineHeight = FontHeight(m_font)); }
    int lineTop() const;
    int widthOfPrefix(std::size_t position) const;
    int xOfPosition(std::size_t position) const { return textRect().left - m_scrollX + widthOfPrefix(position); }
    std::size_t positionAtX(int x) const;

    // ---- painting ----
    void paint(HDC dc);
    void paintBorder(HDC dc) const;
    void paintBackground(HDC dc) const;
    void paintText(HDC dc) const;
    void paintCaret(HDC dc) const;

    // ---- behaviour ----
    void onKeyDown(WPARAM key);
    void onChar(WPARAM codePoint);
    void onMouseDown(POINT pt);
    void onMouseMove(POINT pt);
    void onDoubleClick(POINT pt);
    void stopDragging();
    void onDragScrollTimer();
    void onFocus(bool gained);
    void moveCaret(std::size_t position, bool extend);
    void selectionChanged();
    void ensureCaretVisible();
    void restartCaretBlink();
    // Replaces the selection: the one path for typing, deleting and pasting.
    // Returns false when the control is gone (a handler destroyed it).
    bool replaceSelection(std::string_view insert, bool byUser);
    bool fitsWithoutScrolling(std::string_view insert) const;
    void deleteRange(std::size_t from, std::size_t to);
    void copy() const;
    void cut();
    void paste();
    void setText(const char* text);
    void syncWindowText();
    LRESULT getText(WPARAM size, LPARAM buffer) const;
    LRESULT getSelection(WPARAM startOut, LPARAM endOut) const;
    void setSelection(WPARAM start, LPARAM end);

    HWND m_hwnd;
    EditText m_text;
    HFONT m_font = nullptr;
    mutable int m_lineHeight = 0;
    int m_scrollX = 0;
    std::size_t m_limit = kDefaultLimit;
    bool m_modified = false;
    bool m_focused = false;
    bool m_caretShown = false;
    bool m_dragging = false;
    POINT m_lastDragPoint;
};

StateTable<EditControl>& Edits() {
    static StateTable<EditControl> table;
    return table;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Edits(), hwnd, msg, wParam, lParam);
}

LRESULT EditControl::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        syncWindowText();
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kCaretTimer);
        KillTimer(m_hwnd, kDragScrollTimer);
        if (m_dragging && GetCapture() == m_hwnd)
            ReleaseCapture();
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hwnd, &ps);
        if (dc)
            paint(dc);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        onFocus(true);
        return 0;
    case WM_KILLFOCUS:
        onFocus(false);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            m_caretShown = !m_caretShown;
            InvalidateRect(m_hwnd, nullptr, FALSE);
        } else if (wParam == kDragScrollTimer) {
            onDragScrollTimer();
        }
        return 0;
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_CHAR:
        onChar(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        stopDragging();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_hwnd)
            stopDragging();
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        ensureCaretVisible();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        m_lineHeight = 0;
        ensureCaretVisible();
        if (lParam)
            InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font());
    case WM_SETTEXT:
        setText(reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return getText(wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.length());
    case WM_CUT:
        cut();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        if (!readOnly())
            replaceSelection({}, true);
        return 0;
    case EM_GETSEL:
        return getSelection(wParam, lParam);
    case EM_SETSEL:
        setSelection(wParam, lParam);
        return 0;
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // As Windows does, a program's replacement notifies like a user's edit.
        replaceSelection(FirstLineForSingleLine(text ? text : ""), false);
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kUnlimited : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_SETREADONLY: {
        const LONG style = StyleOf(m_hwnd);
        const LONG wanted = wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY));
        if (wanted != style) {
            SetWindowLongPtrA(m_hwnd, GWL_STYLE, wanted);
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return TRUE;
    }
    case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- geometry --------------------------------------------------------------

int EditControl::borderWidth() const {
    if ((StyleOf(m_hwnd) & WS_BORDER) == 0 && (ExStyleOf(m_hwnd) & WS_EX_CLIENTEDGE) == 0)
        return 0;
    // When the window core keeps the border outside the client, it is not ours.
    RECT window;
    GetWindowRect(m_hwnd, &window);
    const RECT client = ClientRectOf(m_hwnd);
    if (window.right - window.left > client.right - client.left)
        return 0;
    return 2;
}

RECT EditControl::textRect() const {
    RECT rc = ClientRectOf(m_hwnd);
    const int inset = borderWidth();
    InflateRect(&rc, -(inset + kTextMargin), -inset);
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

int EditControl::lineTop() const {
    const RECT rc = textRect();
    return rc.top + std::max(0, (rc.bottom - rc.top - lineHeight()) / 2);
}

int EditControl::widthOfPrefix(std::size_t position) const {
    MeasuringDC measure(m_font);
    return measure.textWidth(m_text.text().data(), static_cast<int>(std::min(position, m_text.length())));
}

std::size_t EditControl::positionAtX(int x) const {
    // Widths of prefixes grow with their length: search for the boundary
    // nearest to x, measuring only a few prefixes.
    const int target = x - textRect().left + m_scrollX;
    if (target <= 0 || m_text.length() == 0)
        return 0;
    MeasuringDC measure(m_font);
    const std::string& text = m_text.text();
    auto width = [&](std::size_t pos) { return measure.textWidth(text.data(), static_cast<int>(pos)); };
    std::size_t low = 0;  // width(low) <= target < width(high)
    std::size_t high = text.size();
    if (width(high) <= target)
        return high;
    for (;;) {
        std::size_t mid = m_text.snapToCharacter(low + (high - low) / 2);
        if (mid <= low)
            mid = m_text.nextCharacter(low);
        if (mid >= high)
            break;
        if (width(mid) <= target)
            low = mid;
        else
            high = mid;
    }
    return (target - width(low) <= width(high) - target) ? low : high;
}

// ---- painting --------------------------------------------------------------

void EditControl::paint(HDC dc) {
    ScopedFont scopedFont(dc, font());
    paintBackground(dc);
    paintBorder(dc);
    const int saved = SaveDC(dc);
    RECT clip = ClientRectOf(m_hwnd);
    InflateRect(&clip, -borderWidth(), -borderWidth());
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    paintText(dc);
    if (m_focused && m_caretShown)
        paintCaret(dc);
    RestoreDC(dc, saved);
}

void EditControl::paintBorder(HDC dc) const {
    if (borderWidth() == 0)
        return;
    RECT rc = ClientRectOf(m_hwnd);
    DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT);
}

void EditControl::paintBackground(HDC dc) const {
    const bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    HBRUSH back;
    // As Windows does, a read-only or disabled edit asks for its colours as a static.
    if (!enabled || readOnly())
        back = AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
    else
        back = AskParentForColors(m_hwnd, dc, WM_CTLCOLOREDIT, COLOR_WINDOWTEXT, COLOR_WINDOW);
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT rc = ClientRectOf(m_hwnd);
    FillRect(dc, &rc, back);
}

void EditControl::paintText(HDC dc) const {
    const std::string& text = m_text.text();
    const int top = lineTop();
    const int x = xOfPosition(0);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, top, text.c_str(), static_cast<int>(text.size()));
    const bool showSelection = m_text.hasSelection() && (m_focused || (StyleOf(m_hwnd) & ES_NOHIDESEL));
    if (!showSelection)
        return;
    const std::size_t start = m_text.selectionStart();
    const std::size_t end = m_text.selectionEnd();
    const RECT band{xOfPosition(start), top, xOfPosition(end), top + lineHeight()};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, band.left, top, text.c_str() + start, static_cast<int>(end - start));
    SetTextColor(dc, oldColor);
}

void EditControl::paintCaret(HDC dc) const {
    const int x = xOfPosition(m_text.caret());
    const int top = lineTop();
    const RECT caret{x, top, x + 1, top + lineHeight()};
    InvertRect(dc, &caret);
}

// ---- keyboard --------------------------------------------------------------

void EditControl::onKeyDown(WPARAM key) {
    const bool shift = IsShiftDown();
    const bool control = IsControlDown();
    const std::size_t caret = m_text.caret();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        if (m_text.hasSelection() && !shift)
            moveCaret(m_text.selectionStart(), false);
        else
            moveCaret(control ? m_text.previousWordStart(caret) : m_text.previousCharacter(caret), shift);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (m_text.hasSelection() && !shift)
            moveCaret(m_text.selectionEnd(), false);
        else
            moveCaret(control ? m_text.nextWordStart(caret) : m_text.nextCharacter(caret), shift);
        return;
    case VK_HOME:
        moveCaret(0, shift);
        return;
    case VK_END:
        moveCaret(m_text.length(), shift);
        return;
    case VK_BACK:
        if (readOnly())
            return;
        if (m_text.hasSelection())
            replaceSelection({}, true);
        else
            deleteRange(control ? m_text.previousWordStart(caret) : m_text.previousCharacter(caret), caret);
        return;
    case VK_DELETE:
        if (shift) {
            cut();
            return;
        }
        if (readOnly())
            return;
        if (m_text.hasSelection())
            replaceSelection({}, true);
        else
            deleteRange(caret, control ? m_text.nextWordStart(caret) : m_text.nextCharacter(caret));
        return;
    case VK_INSERT:
        if (shift)
            paste();
        else if (control)
            copy();
        return;
    default:
        break;
    }
    if (!control)
        return;
    switch (key) {
    case 'A':
        m_text.selectAll();
        selectionChanged();
        return;
    case 'C':
        copy();
        return;
    case 'X':
        cut();
        return;
    case 'V':
        paste();
        return;
    default:
        return;
    }
}

void EditControl::onChar(WPARAM codePoint) {
    // Editing keys arrive as WM_KEYDOWN; their control characters are ignored,
    // and so are characters typed with Ctrl held (the shortcuts).
    if (codePoint < 0x20 || codePoint == 0x7F || (IsControlDown() && !IsAltDown()))
        return;
    if (readOnly()) {
        MessageBeep(0);
        return;
    }
    const std::string utf8 = EncodeUtf8(static_cast<unsigned>(codePoint));
    if (!utf8.empty())
        replaceSelection(utf8, true);
}

// ---- mouse -----------------------------------------------------------------

void EditControl::onMouseDown(POINT pt) {
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    if (!IsWindow(m_hwnd))
        return;
    moveCaret(positionAtX(pt.x), IsShiftDown());
    m_dragging = true;
    m_lastDragPoint = pt;
    SetCapture(m_hwnd);
    SetTimer(m_hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
}

void EditControl::onMouseMove(POINT pt) {
    if (!m_dragging)
        return;
    m_lastDragPoint = pt;
    const std::size_t position = positionAtX(pt.x);
    if (position != m_text.caret())
        moveCaret(position, true);
}

void EditControl::onDoubleClick(POINT pt) {
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    const auto [start, end] = m_text.wordAround(positionAtX(pt.x));
    m_text.select(start, end);
    selectionChanged();
}

void EditControl::stopDragging() {
    if (!m_dragging)
        return;
    m_dragging = false;
    KillTimer(m_hwnd, kDragScrollTimer);
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void EditControl::onDragScrollTimer() {
    if (!m_dragging)
        return;
    // While the pointer stays beyond an edge the text keeps scrolling, a
    // character at a time.
    const RECT area = textRect();
    if (m_lastDragPoint.x < area.left)
        moveCaret(m_text.previousCharacter(m_text.caret()), true);
    else if (m_lastDragPoint.x >= area.right)
        moveCaret(m_text.nextCharacter(m_text.caret()), true);
}

// ---- focus, caret and scrolling --------------------------------------------

void EditControl::onFocus(bool gained) {
    m_focused = gained;
    if (gained) {
        restartCaretBlink();
    } else {
        KillTimer(m_hwnd, kCaretTimer);
        m_caretShown = false;
        stopDragging();
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    NotifyParentCommand(m_hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EditControl::restartCaretBlink() {
    if (!m_focused)
        return;
    m_caretShown = true;
    SetTimer(m_hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

void EditControl::moveCaret(std::size_t position, bool extend) {
    const std::size_t oldCaret = m_text.caret();
    const std::size_t oldAnchor = m_text.anchor();
    m_text.moveCaret(position, extend);
    if (m_text.caret() == oldCaret && m_text.anchor() == oldAnchor)
        return;
    selectionChanged();
}

void EditControl::selectionChanged() {
    ensureCaretVisible();
    restartCaretBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void EditControl::ensureCaretVisible() {
    if (!autoScroll()) {
        m_scrollX = 0;
        return;
    }
    const RECT area = textRect();
    const int visible = std::max(1, static_cast<int>(area.right - area.left));
    const int caretX = widthOfPrefix(m_text.caret());
    if (caretX - m_scrollX > visible - 1)
        m_scrollX = caretX - visible + 1;
    else if (caretX < m_scrollX)
        m_scrollX = std::max(0, caretX - visible / 4);
    // No empty space after the end once the text has been scrolled.
    const int total = widthOfPrefix(m_text.length());
    m_scrollX = std::max(0, std::min(m_scrollX, total - visible + 1));
}

// ---- editing ---------------------------------------------------------------

bool EditControl::fitsWithoutScrolling(std::string_view insert) const {
    std::string result = m_text.text();
    result.replace(m_text.selectionStart(), m_text.selectionEnd() - m_text.selectionStart(), insert);
    MeasuringDC measure(m_font);
    const RECT area = textRect();
    return measure.textWidth(result.data(), static_cast<int>(result.size())) <= area.right - area.left - 1;
}

bool EditControl::replaceSelection(std::string_view insert, bool byUser) {
    if (byUser && readOnly())
        return true;
    std::string_view accepted = insert;
    bool full = false;
    if (!autoScroll()) {
        // As Windows does, without ES_AUTOHSCROLL the text stops at the right edge.
        while (!accepted.empty() && !fitsWithoutScrolling(accepted)) {
            std::size_t cut = accepted.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(accepted[cut]) & 0xC0) == 0x80)
                --cut;
            accepted = accepted.substr(0, cut);
            full = true;
        }
    }
    bool truncated = false;
    const bool changed = m_text.replaceSelection(accepted, m_limit, &truncated);
    if (changed) {
        m_modified = true;
        syncWindowText();
        ensureCaretVisible();
        restartCaretBlink();
        if (!NotifyParentCommand(m_hwnd, EN_UPDATE))
            return false;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (!NotifyParentCommand(m_hwnd, EN_CHANGE))
            return false;
    }
    if (truncated || full)
        return NotifyParentCommand(m_hwnd, EN_MAXTEXT);
    return true;
}

void EditControl::deleteRange(std::size_t from, std::size_t to) {
    if (from == to)
        return;
    m_text.select(from, to);
    replaceSelection({}, true);
}

void EditControl::copy() const {
    if (m_text.hasSelection())
        SetClipboardText(m_text.selectedText().c_str());
}

void EditControl::cut() {
    if (readOnly() || !m_text.hasSelection())
        return;
    copy();
    replaceSelection({}, true);
}

void EditControl::paste() {
    if (readOnly())
        return;
    std::vector<char> buffer(4096);
    int needed = 0;
    bool ok = GetClipboardText(buffer.data(), static_cast<int>(buffer.size()), &needed);
    if (!ok && needed >= static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<std::size_t>(needed) + 1);
        ok = GetClipboardText(buffer.data(), static_cast<int>(buffer.size()), &needed);
    }
    if (!ok)
        return;
    buffer.back() = '\0';
    const std::string line = FirstLineForSingleLine(buffer.data());
    if (!line.empty())
        replaceSelection(line, true);
}

void EditControl::setText(const char* text) {
    m_text.setText(text ? text : "");
    m_scrollX = 0;
    m_modified = false;
    syncWindowText();
    restartCaretBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // As Windows does, setting the text from the program still sends EN_CHANGE.
    NotifyParentCommand(m_hwnd, EN_CHANGE);
}

void EditControl::syncWindowText() {
    // The window core keeps a copy of every window's text; keep it current so
    // that reading the text never depends on which of the two is asked.
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.text().c_str()));
}

LRESULT EditControl::getText(WPARAM size, LPARAM buffer) const {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    std::size_t count = std::min(static_cast<std::size_t>(size) - 1, m_text.length());
    m_text.text().copy(out, count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT EditControl::getSelection(WPARAM startOut, LPARAM endOut) const {
    const auto start = static_cast<DWORD>(m_text.selectionStart());
    const auto end = static_cast<DWORD>(m_text.selectionEnd());
    if (auto* p = reinterpret_cast<DWORD*>(startOut))
        *p = start;
    if (auto* p = reinterpret_cast<DWORD*>(endOut))
        *p = end;
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

void EditControl::setSelection(WPARAM startParam, LPARAM endParam) {
    const auto start = static_cast<long long>(static_cast<INT_PTR>(startParam));
    const auto end = static_cast<long long>(endParam);
    const std::size_t length = m_text.length();
    if (start < 0) {
        // A start of -1 removes the selection and leaves the caret where it is.
        m_text.moveCaret(m_text.caret(), false);
    } else {
        const std::size_t to = end < 0 ? length : static_cast<std::size_t>(end);
        m_text.select(static_cast<std::size_t>(start), to);
    }
    selectionChanged();
}

}  // namespace

void RegisterEditClass() {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    RegisterClassA(&wc);
}

}  // namespace win::controls
