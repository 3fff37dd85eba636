/*
 * Implements the window procedure logic of a drop-down combo box: messages come in through a table
 * that maps each window to its control, and one switch turns them into changes of items, selection
 * and dropped state. Mouse, wheel and keyboard input goes through UserSelect or CloseUp, which
 * notify the parent, while the CB_ messages that set the selection do so silently. The parent's
 * handlers run inside those notices and may destroy the control, so a false return or a failed
 * IsWindow ends the work at once. The list window is created on the first drop and then reused.
 */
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

// Gives the drop list its way back to the box. The list keeps only the window handle and looks the
// control up at each use, so a box that is gone shows up as an empty pointer.
std::shared_ptr<ComboBoxControl> FindComboBox(HWND combo) { return Combos().Find(combo); }

// Registers the drop list's class as well, since DropDown creates a window of that class later and
// fails without it.
void RegisterComboBoxClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ComboProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_COMBOBOX;
    RegisterClassA(&wc);
    RegisterComboDropListClass();
}

// The creation height is taken as the height with the list dropped. It has to be saved here,
// because WM_CREATE shrinks the window to the closed box.
ComboBoxControl::ComboBoxControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_droppedHeight(cs.cy) {}

int ComboBoxControl::ItemHeight() const {
    // Zero means not measured yet. The value is kept until WM_SETFONT resets it; box height, row
    // height and row count all derive from it, so a stale value would misplace them together.
    if (m_itemHeight <= 0) m_itemHeight = FontHeight(m_font) + 2;
    return m_itemHeight;
}

LRESULT ComboBoxControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        FitToBox();
        return 0;
    case WM_DESTROY:
        if (m_list) {
            HWND list = m_list;
            // Both members are cleared before the list is destroyed. If the list loses the capture
            // while going down, it calls back into CloseUp, which then returns at once instead of
            // sending notices from a dying box.
            m_list = nullptr;
            m_dropped = false;
            DestroyWindow(list);
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    case WM_ERASEBKGND:
        // Nothing is erased, because the edge, the field and the button together cover the whole
        // client area. Erasing first would only flicker.
        return 1;
    case WM_SIZE:
        // As Windows does, a height given to the combo box is the height with
        // the list dropped; the window itself stays as tall as the box.
        if (!m_resizing && HIWORD(static_cast<DWORD_PTR>(lParam)) != BoxHeight()) {
            // With a box 24 high, a program that sizes the control to 150 gets 150 stored here and
            // the window put back to 24. A height equal to the box leaves the stored value alone,
            // and m_resizing keeps FitToBox's own WM_SIZE from being read as a request.
            m_droppedHeight = HIWORD(static_cast<DWORD_PTR>(lParam));
            FitToBox();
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
        // Focus moving to the list itself does not close it. The cancel notices may destroy the
        // box, hence the check before CBN_KILLFOCUS.
        if (m_dropped && reinterpret_cast<HWND>(wParam) != m_list) {
            CloseUp(false, -1);
            if (!IsWindow(m_hwnd)) return 0;
        }
        NotifyParentCommand(m_hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam && m_dropped) CloseUp(false, -1);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
        // SetFocus runs the focus handlers of the program before it returns, and one of them may
        // have destroyed this window.
        if (!IsWindow(m_hwnd)) return 0;
        if (m_dropped)
            CloseUp(false, -1);
        else
            DropDown(true);
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch away from the user is +120, so steps is 1: an open list scrolls up three rows,
        // a closed box goes from item 4 to item 3. Turns smaller than a notch divide to zero and
        // are not added up.
        const int steps = static_cast<short>(HIWORD(wParam)) / 120;
        if (m_dropped)
            ComboDropListScroll(m_list, -3 * steps);
        else if (steps != 0 && m_items.Count() > 0)
            UserSelect(std::clamp(m_selection - steps, 0, m_items.Count() - 1));
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(wParam, IsAltDown());
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            OnKeyDown(wParam, true);
            return 0;
        }
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_CHAR:
        OnChar(wParam);
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The new font changes the row height, so the cached value must go before FitToBox
        // measures again.
        m_itemHeight = 0;
        FitToBox();
        if (lParam) InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Font());
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        // A size of zero leaves no room even for the terminator, and would wrap around in the
        // subtraction below.
        if (!out || wParam == 0) return 0;
        static const std::string kNothing;
        const std::string& text = m_items.Valid(m_selection) ? m_items.At(m_selection).text : kNothing;
        // The size in wParam includes the terminator: a buffer of 4 receives three characters of a
        // longer text plus the zero, and 3 is returned.
        const std::size_t count = std::min(static_cast<std::size_t>(wParam) - 1, text.size());
        text.copy(out, count);
        out[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return m_items.Valid(m_selection) ? static_cast<LRESULT>(m_items.At(m_selection).text.size()) : 0;
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // With CBS_SORT the item may land anywhere in the list, so the index that Add returns is
        // the one to work with.
        const int index = m_items.Add(text ? text : "", (StyleOf(m_hwnd) & CBS_SORT) != 0);
        ItemInserted(index);
        return index;
    }
    case CB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int index = m_items.Insert(static_cast<int>(static_cast<INT_PTR>(wParam)), text ? text : "");
        if (index < 0) return CB_ERR;
        ItemInserted(index);
        return index;
    }
    case CB_DELETESTRING: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!m_items.Remove(index)) return CB_ERR;
        // Keeps the selection on the same item: with item 2 selected, deleting item 1 makes it 1,
        // while deleting item 2 itself leaves nothing selected. The parent gets no CBN_SELCHANGE
        // for this.
        if (index == m_selection)
            m_selection = -1;
        else if (index < m_selection)
            --m_selection;
        SyncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_list) InvalidateRect(m_list, nullptr, FALSE);
        return m_items.Count();
    }
    case CB_RESETCONTENT:
        m_items.Clear();
        m_selection = -1;
        SyncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        if (m_list) InvalidateRect(m_list, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return m_items.Count();
    case CB_GETCURSEL:
        return m_items.Valid(m_selection) ? m_selection : CB_ERR;
    case CB_SETCURSEL:
        return SetSelection(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_GETLBTEXT:
        return ItemText(wParam, lParam);
    case CB_GETLBTEXTLEN: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        return m_items.Valid(index) ? static_cast<LRESULT>(m_items.At(index).text.size()) : CB_ERR;
    }
    case CB_GETITEMDATA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // Item data of -1 looks the same to the caller as CB_ERR.
        return m_items.Valid(index) ? static_cast<LRESULT>(m_items.At(index).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!m_items.Valid(index)) return CB_ERR;
        m_items.At(index).data = static_cast<DWORD_PTR>(lParam);
        return CB_OKAY;
    }
    case CB_FINDSTRINGEXACT:
    case CB_FINDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        const int found = msg == CB_FINDSTRINGEXACT ? m_items.FindExact(start, text ? text : "")
                                                    : m_items.FindPrefix(start, text ? text : "");
        return found < 0 ? CB_ERR : found;
    }
    case CB_SELECTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const int found = m_items.FindPrefix(static_cast<int>(static_cast<INT_PTR>(wParam)), text ? text : "");
        if (found < 0) return CB_ERR;
        return SetSelection(found);
    }
    // Opened this way there is no mouse press in progress, so DropDown gets false and a stray
    // button release over an item will not pick it.
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(false);
        else
            CloseUp(false, -1);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* out = reinterpret_cast<RECT*>(lParam)) {
            GetWindowRect(m_hwnd, out);
            // Reports the height the program asked for, never less than the box. The list on
            // screen can be shorter, as DropDown sizes it to the rows it needs.
            out->bottom = out->top + std::max(m_droppedHeight, BoxHeight());
        }
        return TRUE;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

// ---- size, dropping and closing --------------------------------------------

void ComboBoxControl::FitToBox() {
    RECT window;
    GetWindowRect(m_hwnd, &window);
    if (window.bottom - window.top == BoxHeight()) return;
    // SetWindowPos sends WM_SIZE before it returns. Without the flag that handler could take the
    // box height for a new dropped height.
    m_resizing = true;
    SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, BoxHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_resizing = false;
}

void ComboBoxControl::DropDown(bool byOpeningPress) {
    if (m_dropped || !Enabled()) return;
    // The notice goes out before anything is measured, so a parent that fills the list in its
    // CBN_DROPDOWN handler gets a list sized for the new items.
    if (!NotifyParentCommand(m_hwnd, CBN_DROPDOWN)) return;
    if (!m_list) m_list = CreateComboDropList(m_hwnd);
    if (!m_list) return;
    RECT box;
    GetWindowRect(m_hwnd, &box);
    // The extra 2 is the list's one-pixel frame at top and bottom; the list subtracts it again
    // when it works out its rows.
    const int height = VisibleRows() * ItemHeight() + 2;
    int top = box.bottom;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Opens upward only if the list would pass the screen bottom and fits above. On a screen 768
    // high, with the box from 676 to 700 and a list of 92, 792 is too low, so the list starts at
    // 584.
    if (screenHeight > 0 && top + height > screenHeight && box.top - height >= 0) top = box.top - height;
    m_dropped = true;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    ShowComboDropList(m_list, RECT{box.left, top, box.right, top + height}, m_selection, byOpeningPress);
}

// Closes the list and reports how it ended: a pick sends CBN_SELENDOK, anything else
// CBN_SELENDCANCEL, then CBN_CLOSEUP follows. An index of -1 with picked set changes no selection
// but still counts as accepted.
void ComboBoxControl::CloseUp(bool picked, int index) {
    if (!m_dropped) return;
    // Cleared before the list is hidden and the parent is told, so a nested call from either finds
    // the box closed and does nothing.
    m_dropped = false;
    HideComboDropList(m_list);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (picked) {
        // CBN_SELCHANGE only when the pick changes the selection; picking the
        // item already selected closes the list with CBN_SELENDOK alone.
        if (m_items.Valid(index) && index != m_selection && !UserSelect(index)) return;
        if (!NotifyParentCommand(m_hwnd, CBN_SELENDOK)) return;
    } else if (!NotifyParentCommand(m_hwnd, CBN_SELENDCANCEL)) {
        return;
    }
    NotifyParentCommand(m_hwnd, CBN_CLOSEUP);
}

// ---- selection -------------------------------------------------------------

LRESULT ComboBoxControl::SetSelection(int index) {
    const int wanted = m_items.Valid(index) ? index : -1;
    if (wanted != m_selection) {
        m_selection = wanted;
        SyncWindowText();
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    // As Windows does, -1 and an index out of range clear the selection and fail.
    return wanted < 0 ? CB_ERR : wanted;
}

bool ComboBoxControl::UserSelect(int index) {
    // Returns true although nothing happened, because the result only says whether the control
    // still exists.
    if (!m_items.Valid(index) || index == m_selection) return true;
    SetSelection(index);
    // Paints now, so the box already shows the new item while the parent's CBN_SELCHANGE handler
    // runs, however long that takes.
    UpdateWindow(m_hwnd);
    return NotifyParentCommand(m_hwnd, CBN_SELCHANGE);
}

void ComboBoxControl::SyncWindowText() {
    const char* text = m_items.Valid(m_selection) ? m_items.At(m_selection).text.c_str() : "";
    // Goes straight to the default handler, which stores the text with the window. Handle answers
    // WM_GETTEXT from the items instead, so each change of the selected text has to be followed by
    // this call to keep the two in step.
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ComboBoxControl::ItemInserted(int index) {
    // An item put at or before the selected one pushes it down: selection 2 becomes 3 after an
    // insert at 1. The selected text stays the same, so the box needs no repaint. With no
    // selection, -1 is below any index and stays.
    if (m_selection >= index) ++m_selection;
    if (m_list) InvalidateRect(m_list, nullptr, FALSE);
}

LRESULT ComboBoxControl::ItemText(WPARAM indexParam, LPARAM buffer) const {
    const int index = static_cast<int>(static_cast<INT_PTR>(indexParam));
    if (!m_items.Valid(index)) return CB_ERR;
    char* out = reinterpret_cast<char*>(buffer);
    const std::string& text = m_items.At(index).text;
    // Copies the terminator too. The message carries no buffer size, so the caller must provide
    // CB_GETLBTEXTLEN plus one bytes.
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// ---- keyboard --------------------------------------------------------------

int ComboBoxControl::IndexAfterKey(WPARAM key, int from) const {
    const int last = m_items.Count() - 1;
    if (last < 0) return -1;
    // A page is one row less than is visible, so one row stays in view as a landmark. With 8 rows,
    // Page Down from 3 goes to 10, or to the last item if that comes first.
    const int page = std::max(1, VisibleRows() - 1);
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

void ComboBoxControl::OnKeyDown(WPARAM key, bool alt) {
    const bool toggle = key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP));
    // While dropped, navigation moves only the highlight; the selection changes when Enter or Tab
    // passes the highlight to CloseUp.
    if (m_dropped) {
        if (toggle || key == VK_ESCAPE) {
            CloseUp(false, -1);
            return;
        }
        if (key == VK_RETURN) {
            CloseUp(true, ComboDropListHighlight(m_list));
            return;
        }
        if (key == VK_TAB) {
            // Tab takes the highlighted item and moves on, as in a closed box.
            const bool backwards = IsShiftDown();
            CloseUp(true, ComboDropListHighlight(m_list));
            if (IsWindow(m_hwnd))
                if (HWND parent = GetParent(m_hwnd)) SendMessageA(parent, WM_NEXTDLGCTL, backwards ? 1 : 0, 0);
            return;
        }
        const int next = IndexAfterKey(key, ComboDropListHighlight(m_list));
        if (next >= 0) ComboDropListSetHighlight(m_list, next);
        return;
    }
    if (toggle) {
        DropDown(false);
        return;
    }
    // In a closed box each navigation key selects at once and the parent hears of it.
    const int next = IndexAfterKey(key, m_selection);
    if (next >= 0) UserSelect(next);
}

int ComboBoxControl::NextStartingWith(WPARAM codePoint, int from) const {
    // The typed character is matched as UTF-8 bytes, so é becomes the two bytes C3 A9 and is
    // compared as a whole.
    const std::string prefix = EncodeUtf8(static_cast<unsigned>(codePoint));
    if (prefix.empty()) return -1;
    return m_items.FindPrefix(from, prefix);
}

void ComboBoxControl::OnChar(WPARAM codePoint) {
    // Backspace, Tab, Enter, Escape and the like also arrive as characters; they are keys to
    // OnKeyDown, not text to search for.
    if (codePoint < 0x20 || codePoint == 0x7F) return;
    if (m_dropped) {
        const int found = NextStartingWith(codePoint, ComboDropListHighlight(m_list));
        if (found >= 0) ComboDropListSetHighlight(m_list, found);
        return;
    }
    const int found = NextStartingWith(codePoint, m_selection);
    if (found >= 0) UserSelect(found);
}

}  // namespace win::controls
