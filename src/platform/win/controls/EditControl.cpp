// The "Edit" class: messages, keys, mouse and editing. Geometry and
// painting are in EditPaint.cpp.
#include "platform/win/controls/EditControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Menu.h"
#include "platform/win/Resources.h"

namespace win::controls {

namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT_PTR kDragScrollTimer = 2;
constexpr UINT kCaretBlinkMs = 530;
constexpr UINT kDragScrollMs = 60;
constexpr std::size_t kUnlimited = 0x7FFFFFFE;

// One table serves the windows of this class. As a local static it is built on first use, whatever
// the order in which other globals start up.
StateTable<EditControl>& Edits() {
    static StateTable<EditControl> table;
    return table;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Edits(), hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT EditControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        SyncWindowText();
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kCaretTimer);
        KillTimer(m_hwnd, kDragScrollTimer);
        if (m_dragging && GetCapture() == m_hwnd) ReleaseCapture();
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        OnFocus(true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(false);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            m_caretShown = !m_caretShown;
            InvalidateRect(m_hwnd, nullptr, FALSE);
        } else if (wParam == kDragScrollTimer) {
            OnDragScrollTimer();
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_IME_COMPOSITION:
        OnComposition();
        return 0;
    case WM_LBUTTONDOWN:
        OnMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        StopDragging();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_hwnd) StopDragging();
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        EnsureCaretVisible();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        m_lineHeight = 0;
        EnsureCaretVisible();
        if (lParam) InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Font());
    case WM_SETTEXT:
        SetText(reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return GetText(wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.Length());
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!ReadOnly()) ReplaceSelection({}, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo();
        return TRUE;
    case EM_CANUNDO:
        return m_canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_canUndo = false;
        m_typingRun = false;
        return 0;
    case WM_RBUTTONDOWN:
        if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt = PointFromLParam(lParam);
        ClientToScreen(m_hwnd, &pt);
        ShowContextMenu(pt);
        return 0;
    }
    case WM_CONTEXTMENU: {
        POINT pt = PointFromLParam(lParam);
        if (pt.x == -1 && pt.y == -1) {
            pt = POINT{XOfPosition(m_text.Caret()), LineTop() + LineHeight()};
            ClientToScreen(m_hwnd, &pt);
        }
        ShowContextMenu(pt);
        return 0;
    }
    case EM_GETSEL:
        return GetSelection(wParam, lParam);
    case EM_SETSEL:
        SetSelection(wParam, lParam);
        return 0;
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // As Windows does, a program's replacement notifies like a user's edit.
        ReplaceSelection(FirstLineForSingleLine(text ? text : ""), false);
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kUnlimited : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    case EM_SETREADONLY: {
        const LONG style = StyleOf(m_hwnd);
        const LONG wanted =
            wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY));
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

// ---- keyboard --------------------------------------------------------------

void EditControl::OnKeyDown(WPARAM key) {
    const bool shift = IsShiftDown();
    const bool control = IsControlDown();
    const std::size_t caret = m_text.Caret();
    switch (key) {
    // With a single line, Up and Down act as Left and Right. If there is a selection and Shift is
    // up, the caret goes to the edge of the selection without a further step: with 3 to 7
    // selected, Left gives 3 and Right gives 7.
    case VK_LEFT:
    case VK_UP:
        if (m_text.HasSelection() && !shift)
            MoveCaret(m_text.SelectionStart(), false);
        else
            MoveCaret(control ? m_text.PreviousWordStart(caret) : m_text.PreviousCharacter(caret), shift);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (m_text.HasSelection() && !shift)
            MoveCaret(m_text.SelectionEnd(), false);
        else
            MoveCaret(control ? m_text.NextWordStart(caret) : m_text.NextCharacter(caret), shift);
        return;
    case VK_HOME:
        MoveCaret(0, shift);
        return;
    case VK_END:
        MoveCaret(m_text.Length(), shift);
        return;
    // A selection is deleted as a whole; without one, the range runs from the caret back to the
    // previous character or, with Ctrl, to the previous word start. Delete below mirrors this
    // forwards.
    case VK_BACK:
        if (ReadOnly()) return;
        if (m_text.HasSelection())
            ReplaceSelection({}, true);
        else
            DeleteRange(control ? m_text.PreviousWordStart(caret) : m_text.PreviousCharacter(caret), caret);
        return;
    case VK_DELETE:
        if (shift) {
            Cut();
            return;
        }
        if (ReadOnly()) return;
        if (m_text.HasSelection())
            ReplaceSelection({}, true);
        else
            DeleteRange(caret, control ? m_text.NextWordStart(caret) : m_text.NextCharacter(caret));
        return;
    case VK_INSERT:
        if (shift)
            Paste();
        else if (control)
            Copy();
        return;
    default:
        break;
    }
    if (!control) return;
    switch (key) {
    case 'A':
        m_text.SelectAll();
        SelectionChanged();
        return;
    case 'C':
        Copy();
        return;
    case 'X':
        Cut();
        return;
    case 'V':
        Paste();
        return;
    case 'Z':
        Undo();
        return;
    default:
        return;
    }
}

void EditControl::OnChar(WPARAM codePoint) {
    // Editing keys arrive as WM_KEYDOWN; their control characters are ignored,
    // and so are characters typed with Ctrl held (the shortcuts).
    if (codePoint < 0x20 || codePoint == 0x7F || (IsControlDown() && !IsAltDown())) return;
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const std::string utf8 = EncodeUtf8(static_cast<unsigned>(codePoint));
    // The Typing kind lets a row of typed characters share one undo step.
    if (!utf8.empty()) ReplaceSelection(utf8, true, EditKind::Typing);
}

// ---- mouse -----------------------------------------------------------------

void EditControl::OnMouseDown(POINT pt) {
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    // Taking the focus notifies the parent, whose handler may destroy this window. Capture and
    // timer must not be set up after that.
    if (!IsWindow(m_hwnd)) return;
    MoveCaret(PositionAtX(pt.x), IsShiftDown());
    m_dragging = true;
    m_lastDragPoint = pt;
    // With the capture, moves and the release arrive even outside the window. A pointer held still
    // sends no moves, so the timer keeps the text scrolling in that case.
    SetCapture(m_hwnd);
    SetTimer(m_hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
}

void EditControl::OnMouseMove(POINT pt) {
    if (!m_dragging) return;
    m_lastDragPoint = pt;
    const std::size_t position = PositionAtX(pt.x);
    if (position != m_text.Caret()) MoveCaret(position, true);
}

void EditControl::OnDoubleClick(POINT pt) {
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    // The word under the pointer becomes the selection. No drag starts here, so small movements
    // after the double click do not disturb it.
    const auto [start, end] = m_text.WordAround(PositionAtX(pt.x));
    m_text.Select(start, end);
    SelectionChanged();
}

void EditControl::StopDragging() {
    if (!m_dragging) return;
    // The flag is cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED, which calls this method again. That inner call then returns at once.
    m_dragging = false;
    KillTimer(m_hwnd, kDragScrollTimer);
    if (GetCapture() == m_hwnd) ReleaseCapture();
}

void EditControl::OnDragScrollTimer() {
    if (!m_dragging) return;
    // While the pointer stays beyond an edge the text keeps scrolling, a
    // character at a time.
    const RECT area = TextRect();
    if (m_lastDragPoint.x < area.left)
        MoveCaret(m_text.PreviousCharacter(m_text.Caret()), true);
    else if (m_lastDragPoint.x >= area.right)
        MoveCaret(m_text.NextCharacter(m_text.Caret()), true);
}

// ---- focus, caret and scrolling --------------------------------------------

void EditControl::OnFocus(bool gained) {
    m_focused = gained;
    if (gained) {
        RestartCaretBlink();
    } else {
        KillTimer(m_hwnd, kCaretTimer);
        m_caretShown = false;
        StopDragging();
        m_composing.clear();
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    NotifyParentCommand(m_hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EditControl::RestartCaretBlink() {
    if (!m_focused) return;
    m_caretShown = true;
    // Setting a timer that already runs restarts its period. The caret thus stays solid for a full
    // interval after each movement or edit instead of vanishing while the user types.
    SetTimer(m_hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

void EditControl::MoveCaret(std::size_t position, bool extend) {
    const std::size_t oldCaret = m_text.Caret();
    const std::size_t oldAnchor = m_text.Anchor();
    m_text.MoveCaret(position, extend);
    // The anchor is compared as well as the caret, because a move to the same position without
    // extending can still remove a selection, and that needs a repaint.
    if (m_text.Caret() == oldCaret && m_text.Anchor() == oldAnchor) return;
    SelectionChanged();
}

void EditControl::SelectionChanged() {
    win::core::TellAccessible(m_hwnd, display::AccessibleChange::Selection);
    EnsureCaretVisible();
    RestartCaretBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void EditControl::EnsureCaretVisible() {
    if (!AutoScroll()) {
        m_scrollX = 0;
        return;
    }
    const RECT area = TextRect();
    const int visible = std::max(1, static_cast<int>(area.right - area.left));
    const int caretX = CaretOffset(m_text.Caret());
    if (caretX - m_scrollX > visible - 1)
        m_scrollX = caretX - visible + 1;
    else if (caretX < m_scrollX)
        m_scrollX = std::max(0, caretX - visible / 4);
    // No empty space after the end once the text has been scrolled.
    const int total = TextWidth();
    m_scrollX = std::max(0, std::min(m_scrollX, total - visible + 1));
}

// ---- editing ---------------------------------------------------------------

bool EditControl::FitsWithoutScrolling(std::string_view insert) const {
    // Builds the text as it would be after the replacement and measures it whole, so the width of
    // the selection about to vanish is not counted. One pixel is kept free for the caret.
    std::string result = m_text.Text();
    result.replace(m_text.SelectionStart(), m_text.SelectionEnd() - m_text.SelectionStart(), insert);
    MeasuringDC measure(m_font);
    const RECT area = TextRect();
    return measure.TextWidth(result.data(), static_cast<int>(result.size())) <= area.right - area.left - 1;
}

void EditControl::Undo() {
    if (!m_canUndo || ReadOnly()) return;
    // The present state has to be saved before the text is replaced, as it becomes the next undo
    // state. Anchor and caret are kept separately so that the direction of the selection survives.
    Snapshot current{m_text.Text(), m_text.Anchor(), m_text.Caret()};
    m_text.SetText(m_undo.text);
    m_text.Select(m_undo.anchor, m_undo.caret);
    // As Windows does, undoing twice gives the undone change back.
    m_undo = std::move(current);
    m_typingRun = false;
    m_modified = true;
    // The window's copy is brought up to date before the parent hears of the change, so a handler
    // that reads the text gets the new one.
    SyncWindowText();
    EnsureCaretVisible();
    RestartCaretBlink();
    if (!NotifyParentCommand(m_hwnd, EN_UPDATE)) return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    NotifyParentCommand(m_hwnd, EN_CHANGE);
}

void EditControl::ShowContextMenu(POINT screenPt) {
    // Numbering starts at 1 because TrackPopupMenu returns 0 when the menu is dismissed, which
    // then falls to the default case below.
    enum : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };
    const bool editable = !ReadOnly();
    const bool selected = m_text.HasSelection();
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    auto enabledIf = [](bool on) { return on ? MF_STRING : (MF_STRING | MF_GRAYED); };
    AppendMenuA(menu, enabledIf(editable && m_canUndo), kUndo, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, enabledIf(editable && selected), kCut, "Cu&t");
    AppendMenuA(menu, enabledIf(selected), kCopy, "&Copy");
    AppendMenuA(menu, enabledIf(editable), kPaste, "&Paste");
    AppendMenuA(menu, enabledIf(editable && selected), kDelete, "&Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, enabledIf(m_text.Length() > 0), kSelectAll, "Select &All");
    // The choice comes back as the return value, and the menu sends no notifications, so the
    // commands run here after the menu has been destroyed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         screenPt.x, screenPt.y, 0, m_hwnd, nullptr));
    DestroyMenu(menu);
    // The menu ran a nested loop: the edit may have gone meanwhile.
    if (!IsWindow(m_hwnd)) return;
    switch (chosen) {
    case kUndo:
        Undo();
        break;
    case kCut:
        Cut();
        break;
    case kCopy:
        Copy();
        break;
    case kPaste:
        Paste();
        break;
    case kDelete:
        if (editable) ReplaceSelection({}, true);
        break;
    case kSelectAll:
        m_text.SelectAll();
        SelectionChanged();
        break;
    default:
        break;
    }
}

// The path that typing, pasting, cutting and deleting share. It trims the insertion to the visible
// width if the control does not scroll, lets the text model apply the length limit, records undo,
// and then notifies the parent. The result tells whether the control still exists, not whether the
// text changed: a refused edit of a read-only control returns true.
bool EditControl::ReplaceSelection(std::string_view insert, bool byUser, EditKind kind) {
    if (byUser && ReadOnly()) return true;
    std::string_view accepted = insert;
    bool full = false;
    if (!AutoScroll() && !FitsWithoutScrolling(accepted)) {
        // As Windows does, without ES_AUTOHSCROLL the text stops at the right
        // edge: keep the longest start of the insertion that still fits.
        auto characterStart = [&](std::size_t n) {
            while (n > 0 && n < accepted.size() && (static_cast<unsigned char>(accepted[n]) & 0xC0) == 0x80) --n;
            return n;
        };
        // A binary search over byte counts: fits is the longest start accepted so far, tooLong one
        // that is not. If 6 of 10 bytes fit, 5 is accepted, 7 refused and 6 accepted, and the
        // search ends with 6.
        std::size_t fits = 0;
        std::size_t tooLong = accepted.size();
        while (tooLong - fits > 1) {
            std::size_t mid = characterStart(fits + (tooLong - fits) / 2);
            // The middle fell inside the character that begins at fits, so backing up made no
            // progress. The next character start is tried instead; if there is none before
            // tooLong, nothing longer can fit. A lone three-byte character goes from 1 back to 0,
            // then forward to 3, and ends the search with 0.
            if (mid <= fits) {
                mid = fits + 1;
                while (mid < tooLong && (static_cast<unsigned char>(accepted[mid]) & 0xC0) == 0x80) ++mid;
                if (mid >= tooLong) break;
            }
            if (FitsWithoutScrolling(accepted.substr(0, mid)))
                fits = mid;
            else
                tooLong = mid;
        }
        accepted = accepted.substr(0, fits);
        full = true;
    }
    bool truncated = false;
    // The snapshot and the typing test both need the state before the edit, so they must come
    // ahead of the replacement.
    const Snapshot before{m_text.Text(), m_text.Anchor(), m_text.Caret()};
    const bool continuesTyping =
        kind == EditKind::Typing && m_typingRun && !m_text.HasSelection() && m_text.Caret() == m_typingRunEnd;
    const bool changed = m_text.ReplaceSelection(accepted, m_limit, &truncated);
    if (changed) {
        // A continued run keeps its first snapshot. Typing "abc" into an empty control saves the
        // empty text once, and one undo removes the three letters. Moving the caret away from the
        // end of the run, selecting text or any other kind of edit starts a new step.
        if (!continuesTyping) {
            m_undo = before;
            m_canUndo = true;
        }
        m_typingRun = kind == EditKind::Typing;
        m_typingRunEnd = m_text.Caret();
        m_modified = true;
        SyncWindowText();
        EnsureCaretVisible();
        RestartCaretBlink();
        // EN_UPDATE goes out before the repaint is requested and EN_CHANGE after it. Either
        // handler may destroy the control, so a false result ends the method at once.
        if (!NotifyParentCommand(m_hwnd, EN_UPDATE)) return false;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (!NotifyParentCommand(m_hwnd, EN_CHANGE)) return false;
    }
    // Sent even if nothing could be inserted, so the parent learns that input was cut off.
    if (truncated || full) return NotifyParentCommand(m_hwnd, EN_MAXTEXT);
    return true;
}

void EditControl::DeleteRange(std::size_t from, std::size_t to) {
    // An empty range means there is nothing to delete, so neither an undo step nor a notification
    // results. Otherwise the range is selected first, and since the snapshot is taken after that,
    // undoing brings the text back selected.
    if (from == to) return;
    m_text.Select(from, to);
    ReplaceSelection({}, true);
}

void EditControl::Copy() const {
    if (m_text.HasSelection()) SetClipboardText(m_text.SelectedText().c_str());
}

void EditControl::Cut() {
    if (ReadOnly() || !m_text.HasSelection()) return;
    // The copy has to come first, as the replacement removes the selected text.
    Copy();
    ReplaceSelection({}, true);
}

void EditControl::Paste() {
    if (ReadOnly()) return;
    std::vector<char> buffer(4096);
    int needed = 0;
    bool ok = GetClipboardText(buffer.data(), static_cast<int>(buffer.size()), &needed);
    // A failure that reports a need of at least the buffer size means the text was too long, so a
    // second try uses a larger buffer: 5000 needed gives 5001 bytes. Other failures give up.
    if (!ok && needed >= static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<std::size_t>(needed) + 1);
        ok = GetClipboardText(buffer.data(), static_cast<int>(buffer.size()), &needed);
    }
    if (!ok) return;
    // Guarantees a terminator within the buffer before it is read as a string.
    buffer.back() = '\0';
    const std::string line = FirstLineForSingleLine(buffer.data());
    if (!line.empty()) ReplaceSelection(line, true);
}

void EditControl::SetText(const char* text) {
    m_text.SetText(text ? text : "");
    m_scrollX = 0;
    m_modified = false;
    // The undo snapshot belongs to the text just replaced, so it is given up, and the open typing
    // run with it.
    m_canUndo = false;
    m_typingRun = false;
    SyncWindowText();
    RestartCaretBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // As Windows does, setting the text from the program still sends EN_CHANGE.
    NotifyParentCommand(m_hwnd, EN_CHANGE);
}

// Calls the default procedure directly. Sending WM_SETTEXT to the window would arrive in SetText,
// which calls this method again without end.
void EditControl::SyncWindowText() {
    // The window core keeps a copy of every window's text; keep it current so
    // that reading the text never depends on which of the two is asked.
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.Text().c_str()));
}

LRESULT EditControl::GetText(WPARAM size, LPARAM buffer) const {
    char* out = reinterpret_cast<char*>(buffer);
    // A size of 0 has to be caught before 1 is subtracted from it, since the unsigned value would
    // wrap. With size 5 and a text of 10 bytes, 4 are copied, the terminator follows, and 4 is
    // returned.
    if (!out || size == 0) return 0;
    std::size_t count = std::min(static_cast<std::size_t>(size) - 1, m_text.Length());
    m_text.Text().copy(out, count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT EditControl::GetSelection(WPARAM startOut, LPARAM endOut) const {
    const auto start = static_cast<DWORD>(m_text.SelectionStart());
    const auto end = static_cast<DWORD>(m_text.SelectionEnd());
    if (auto* p = reinterpret_cast<DWORD*>(startOut)) *p = start;
    if (auto* p = reinterpret_cast<DWORD*>(endOut)) *p = end;
    // The packed result has 16 bits for each end. Larger positions return -1, while the two output
    // values, written above if given, still hold them in full.
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

void EditControl::SetSelection(WPARAM startParam, LPARAM endParam) {
    // WPARAM is unsigned, so it goes through a signed type of the same width for -1 to be seen as
    // negative.
    const auto start = static_cast<long long>(static_cast<INT_PTR>(startParam));
    const auto end = static_cast<long long>(endParam);
    const std::size_t length = m_text.Length();
    if (start < 0) {
        // A start of -1 removes the selection and leaves the caret where it is.
        m_text.MoveCaret(m_text.Caret(), false);
    } else {
        // A negative end stands for the end of the text, so 0 and -1 together select everything.
        const std::size_t to = end < 0 ? length : static_cast<std::size_t>(end);
        m_text.Select(static_cast<std::size_t>(start), to);
    }
    SelectionChanged();
}

void RegisterEditClass() {
    WNDCLASSA wc;
    // Without this class style Windows would send a second WM_LBUTTONDOWN instead of
    // WM_LBUTTONDBLCLK, and double clicks would not select words.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    RegisterClassA(&wc);
}

}  // namespace win::controls
