#include "platform/win/controls/ComboBoxControl.h"

#include <algorithm>
#include <cstring>

#include "platform/win/Resources.h"
#include "platform/win/controls/EditText.h"

namespace win::controls {

namespace {

StateTable<ComboBoxControl>& Combos() {
    static StateTable<ComboBoxControl> table;
    return table;
}

LRESULT ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Combos(), hwnd, msg, wParam, lParam);
}

}  // namespace

std::shared_ptr<ComboBoxControl> FindComboBox(HWND combo) { return Combos().find(combo); }

void RegisterComboBoxClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ComboProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_COMBOBOX;
    RegisterClassA(&wc);
    RegisterComboDropListClass();
}

ComboBoxControl::ComboBoxControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_droppedHeight(cs.cy) {}

int ComboBoxControl::itemHeight() const {
    if (m_itemHeight <= 0)
        m_itemHeight = FontHeight(m_font) + 2;
    return m_itemHeight;
}

LRESULT ComboBoxControl::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        fitToBox();
        return 0;
    case WM_DESTROY:
        if (m_list) {
            HWND list = m_list;
            m_list = nullptr;
            m_dropped = false;
            DestroyWindow(list);
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // As Windows does, a height given to the combo box is the height with
        // the list dropped; the window itself stays as tall as the box.
        if (!m_resizing && HIWORD(static_cast<DWORD_PTR>(lParam)) != boxHeight()) {
            m_droppedHeight = HIWORD(static_cast<DWORD_PTR>(lParam));
            fitToBox();
        }
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // While dropped, Enter and Escape belong to the list, not the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        m_focused = true;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        NotifyParentCommand(m_hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_dropped && reinterpret_cast<HWND>(wParam) != m_list) {
            closeUp(false, -1);
            if (!IsWindow(m_hwnd))
                return 0;
        }
        NotifyParentCommand(m_hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam && m_dropped)
            closeUp(false, -1);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != m_hwnd)
            SetFocus(m_hwnd);
        if (!IsWindow(m_hwnd))
            return 0;
        if (m_dropped)
            closeUp(false, -1);
        else
            dropDown(true);
        return 0;
    case WM_MOUSEWHEEL: {
        const int steps = static_cast<short>(HIWORD(wParam)) / 120;
        if (m_dropped)
            ComboDropListScroll(m_list, -3 * steps);
        else if (steps != 0 && m_items.count() > 0)
            userSelect(std::clamp(m_selection - steps, 0, m_items.count() - 1));
        return 0;
    }
    case WM_KEYDOWN:
        onKeyDown(wParam, IsAltDown());
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            onKeyDown(wParam, true);
            return 0;
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_CHAR:
        onChar(wParam);
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        m_itemHeight = 0;
        fitToBox();
        if (lParam)
            InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font());
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0)
            return 0;
        static const std::string kNothing;
        const std::string& text = m_items.valid(m_selection) ? m_items.at(m_selection).text : kNothing;
        const std::size_t count = std::min(static_cast<std::size_t>(wParam) - 1, text.size());
        text.copy(out, count);
        out[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return m_items.valid(m_selection) ? static_cast<LRESULT>(m_items.at(m_selection).text.size()) : 0;
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int index = m_items.add(text ? text : "", (StyleOf(m_hwnd) & CBS_SORT) != 0);
        itemInserted(index);
        return index;
    }
    case CB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int index = m_items.insert(static_cast<int>(static_cast<INT_PTR>(wParam)), text ? text : "");
        if (index < 0)
            return CB_ERR;
        itemInserted(index);
        return index;
    }
    case CB_DELETESTRING: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!m_items.remove(index))
            return CB_ERR;
        if (index == m_selection)
            m_selection = -1;
        else if (index < m_selection)
            --m_selection;
        syncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_list)
            InvalidateRect(m_list, nullptr, FALSE);
        return m_items.count();
    }
    case CB_RESETCONTENT:
        m_items.clear();
        m_selection = -1;
        syncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_list)
            InvalidateRect(m_list, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return m_items.count();
    case CB_GETCURSEL:
        return m_items.valid(m_selection) ? m_selection : CB_ERR;
    case CB_SETCURSEL:
        return setSelection(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_GETLBTEXT:
        return itemText(wParam, lParam);
    case CB_GETLBTEXTLEN: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        return m_items.valid(index) ? static_cast<LRESULT>(m_items.at(index).text.size()) : CB_ERR;
    }
    case CB_GETITEMDATA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        return m_items.valid(index) ? static_cast<LRESULT>(m_items.at(index).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!m_items.valid(index))
            return CB_ERR;
        m_items.at(index).data = static_cast<DWORD_PTR>(lParam);
        return CB_OKAY;
    }
    case CB_FINDSTRINGEXACT:
    case CB_FINDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        const int found = msg == CB_FINDSTRINGEXACT ? m_items.findExact(start, text ? text : "")
                                                    : m_items.findPrefix(start, text ? text : "");
        return found < 0 ? CB_ERR : found;
    }
    case CB_SELECTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int found = m_items.findPrefix(static_cast<int>(static_cast<INT_PTR>(wParam)), text ? text : "");
        if (found < 0)
            return CB_ERR;
        return setSelection(found);
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            dropDown(false);
        else
            closeUp(false, -1);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* out = reinterpret_cast<RECT*>(lParam)) {
            GetWindowRect(m_hwnd, out);
            out->bottom = out->top + std::max(m_droppedHeight, boxHeight());
        }
        return TRUE;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- size, dropping and closing --------------------------------------------

void ComboBoxControl::fitToBox() {
    RECT window;
    GetWindowRect(m_hwnd, &window);
    if (window.bottom - window.top == boxHeight())
        return;
    m_resizing = true;
    SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, boxHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_resizing = false;
}

void ComboBoxControl::dropDown(bool byOpeningPress) {
    if (m_dropped || !enabled())
        return;
    if (!NotifyParentCommand(m_hwnd, CBN_DROPDOWN))
        return;
    if (!m_list)
        m_list = CreateComboDropList(m_hwnd);
    if (!m_list)
        return;
    RECT box;
    GetWindowRect(m_hwnd, &box);
    const int height = visibleRows() * itemHeight() + 2;
    int top = box.bottom;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenHeight > 0 && top + height > screenHeight && box.top - height >= 0)
        top = box.top - height;
    m_dropped = true;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    ShowComboDropList(m_list, RECT{box.left, top, box.right, top + height}, m_selection, byOpeningPress);
}

void ComboBoxControl::closeUp(bool picked, int index) {
    if (!m_dropped)
        return;
    m_dropped = false;
    HideComboDropList(m_list);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (picked) {
        // CBN_SELCHANGE only when the pick changes the selection; picking the
        // item already selected closes the list with CBN_SELENDOK alone.
        if (m_items.valid(index) && index != m_selection && !userSelect(index))
            return;
        if (!NotifyParentCommand(m_hwnd, CBN_SELENDOK))
            return;
    } else if (!NotifyParentCommand(m_hwnd, CBN_SELENDCANCEL)) {
        return;
    }
    NotifyParentCommand(m_hwnd, CBN_CLOSEUP);
}

// ---- selection -------------------------------------------------------------

LRESULT ComboBoxControl::setSelection(int index) {
    const int wanted = m_items.valid(index) ? index : -1;
    if (wanted != m_selection) {
        m_selection = wanted;
        syncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    // As Windows does, -1 and an index out of range clear the selection and fail.
    return wanted < 0 ? CB_ERR : wanted;
}

bool ComboBoxControl::userSelect(int index) {
    if (!m_items.valid(index) || index == m_selection)
        return true;
    setSelection(index);
    UpdateWindow(m_hwnd);
    return NotifyParentCommand(m_hwnd, CBN_SELCHANGE);
}

void ComboBoxControl::syncWindowText() {
    const char* text = m_items.valid(m_selection) ? m_items.at(m_selection).text.c_str() : "";
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ComboBoxControl::itemInserted(int index) {
    if (m_selection >= index)
        ++m_selection;
    if (m_list)
        InvalidateRect(m_list, nullptr, FALSE);
}

LRESULT ComboBoxControl::itemText(WPARAM indexParam, LPARAM buffer) const {
    const int index = static_cast<int>(static_cast<INT_PTR>(indexParam));
    if (!m_items.valid(index))
        return CB_ERR;
    char* out = reinterpret_cast<char*>(buffer);
    const std::string& text = m_items.at(index).text;
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// ---- keyboard --------------------------------------------------------------

int ComboBoxControl::indexAfterKey(WPARAM key, int from) const {
    const int last = m_items.count() - 1;
    if (last < 0)
        return -1;
    const int page = std::max(1, visibleRows() - 1);
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        return from < 0 ? 0 : std::max(0, from - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return from < 0 ? 0 : std::min(last, from + 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_PRIOR:
        return from < 0 ? 0 : std::max(0, from - page);
    case VK_NEXT:
        return from < 0 ? 0 : std::min(last, from + page);
    default:
        return -2;
    }
}

void ComboBoxControl::onKeyDown(WPARAM key, bool alt) {
    const bool toggle = key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP));
    if (m_dropped) {
        if (toggle || key == VK_ESCAPE) {
            closeUp(false, -1);
            return;
        }
        if (key == VK_RETURN) {
            closeUp(true, ComboDropListHighlight(m_list));
            return;
        }
        if (key == VK_TAB) {
            // Tab takes the highlighted item and moves on, as in a closed box.
            const bool backwards = IsShiftDown();
            closeUp(true, ComboDropListHighlight(m_list));
            if (IsWindow(m_hwnd))
                if (HWND parent = GetParent(m_hwnd))
                    SendMessageA(parent, WM_NEXTDLGCTL, backwards ? 1 : 0, 0);
            return;
        }
        const int next = indexAfterKey(key, ComboDropListHighlight(m_list));
        if (next >= 0)
            ComboDropListSetHighlight(m_list, next);
        return;
    }
    if (toggle) {
        dropDown(false);
        return;
    }
    const int next = indexAfterKey(key, m_selection);
    if (next >= 0)
        userSelect(next);
}

int ComboBoxControl::nextStartingWith(WPARAM codePoint, int from) const {
    const std::string prefix = EncodeUtf8(static_cast<unsigned>(codePoint));
    if (prefix.empty())
        return -1;
    return m_items.findPrefix(from, prefix);
}

void ComboBoxControl::onChar(WPARAM codePoint) {
    if (codePoint < 0x20 || codePoint == 0x7F)
        return;
    if (m_dropped) {
        const int found = nextStartingWith(codePoint, ComboDropListHighlight(m_list));
        if (found >= 0)
            ComboDropListSetHighlight(m_list, found);
        return;
    }
    const int found = nextStartingWith(codePoint, m_selection);
    if (found >= 0)
        userSelect(found);
}

}  // namespace win::controls
