// CWnd's thin wrappers of the window system's calls on its handle.
#include <algorithm>

#include "platform/afx/AfxDebug.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

// The pointer may be a temporary wrapper, as with the other lookups here that go through
// FromHandle: use it within the current handler and do not store it.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// A null control is passed on as a null handle instead of being dereferenced.
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    // Zero stands for both an empty text and a failed call, and either way the caller gets an
    // empty string.
    if (length <= 0) {
        text.Empty();
        return;
    }
    // The count given to Windows includes the terminator: for "Play" the length is 4 and the count
    // is 5.
    int copied = ::GetWindowTextA(m_hWnd, text.GetBufferSetLength(length), length + 1);
    // The reported length may be larger than the real text, so the string is cut to what was
    // copied; a negative count becomes 0.
    text.ReleaseBuffer(std::max(copied, 0));
}

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }

// The text is emptied first, so a missing control gives an empty string and 0, not the caller's
// old contents.
int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    return text.GetLength();
}

// The result is the earlier state, not success: nonzero means the window was disabled before.
// ShowWindow likewise tells whether it was visible before.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }

namespace {
// Returns TRUE only when the bits differ. Removal comes first, so a bit in both masks ends up set:
// old 0x5 with remove 0x1 and add 0x3 gives 0x4, then 0x7.
BOOL modifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    auto old = static_cast<DWORD>(::GetWindowLongPtrA(hwnd, index));
    DWORD updated = (old & ~remove) | add;
    if (updated == old) return FALSE;
    ::SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(updated));
    // Windows caches frame data, so a changed border or caption shows only after SetWindowPos with
    // SWP_FRAMECHANGED in swpFlags. The fixed flags make it ignore the zero position and size and
    // leave order and activation alone.
    if (swpFlags != 0) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    return modifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}
void CWnd::DragAcceptFiles(BOOL accept) { ::DragAcceptFiles(m_hWnd, accept); }

// Returns the window that had the focus before, not this one.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

// Returns the icon that was set before. The window does not take ownership of either icon.
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        ::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
// The control keeps using the handle without owning it, so the CFont must outlive that use. A null
// font selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
// Null when the control uses the system font, because CFont::FromHandle passes null through.
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}
// With revert set, Windows restores the default menu and the call yields no menu handle.
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
void CWnd::ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
void CWnd::ScreenToClient(LPRECT rect) const {
    // A RECT is laid out as two POINTs, so both corners are mapped in one call; the null source
    // window means screen coordinates. With a count of 2 Windows also keeps left and right in
    // order for mirrored windows.
    if (rect) ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
// A null insertAfter has the same value as HWND_TOP, so the window goes to the top unless flags
// contains SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
// Returns before the message is handled, so anything the parameters point to must stay alive until
// then; SendMessage waits for the handler.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
// Setting an id that is already running on this window replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Without a caption the program's name is shown, where Windows itself would put its generic error
// title.
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
