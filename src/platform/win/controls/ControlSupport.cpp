#include "platform/win/controls/ControlSupport.h"

#include <string_view>

namespace win::controls {

bool IsUserInputMessage(UINT msg) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return true;
    default:
        return false;
    }
}

namespace {

// What a control tells its parent, a screen reader hears too: the text typed
// or the entry picked.
void TellScreenReaders(HWND hwnd, WORD code) {
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof className);
    const std::string_view name = className;
    if (name == WC_EDIT && code == EN_CHANGE) win::core::TellAccessible(hwnd, display::AccessibleChange::Text);
    if (name == WC_COMBOBOX && code == CBN_SELCHANGE)
        win::core::TellAccessible(hwnd, display::AccessibleChange::Selection);
}

}  // namespace

bool NotifyParentCommand(HWND hwnd, WORD code) {
    TellScreenReaders(hwnd, code);
    HWND parent = GetParent(hwnd);
    if (parent) {
        const WORD id = static_cast<WORD>(GetDlgCtrlID(hwnd));
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
    }
    return IsWindow(hwnd) != FALSE;
}

bool NotifyParentNmhdr(HWND hwnd, UINT code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        NMHDR header;
        header.hwndFrom = hwnd;
        header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
        header.code = code;
        SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    return IsWindow(hwnd) != FALSE;
}

HFONT EffectiveFont(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HBRUSH AskParentForColors(HWND hwnd, HDC dc, UINT ctlColorMsg, int defaultText, int defaultBack) {
    SetTextColor(dc, GetSysColor(defaultText));
    SetBkColor(dc, GetSysColor(defaultBack));
    SetBkMode(dc, OPAQUE);
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // The fallback is a system brush, which the caller must not delete.
    return brush ? brush : GetSysColorBrush(defaultBack);
}

// GetKeyState sets the high bit of a signed short while the key is down, hence the test for a
// negative value.
bool IsShiftDown() { return GetKeyState(VK_SHIFT) < 0; }
bool IsControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool IsAltDown() { return GetKeyState(VK_MENU) < 0; }

// The signed macros matter: with the mouse captured, a point left of or above the client area has
// negative coordinates.
POINT PointFromLParam(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

RECT ClientRectOf(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc;
}

LONG StyleOf(HWND hwnd) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)); }

int FontHeight(HFONT font) {
    MeasuringDC measure(font);
    TEXTMETRICA tm;
    if (!GetTextMetricsA(measure.Dc(), &tm) || tm.tmHeight <= 0) return 13;
    return tm.tmHeight;
}

std::string InitialText(const CREATESTRUCTA& cs) {
    // The name may be a resource number in place of a pointer, and reading that as a string would
    // fault.
    if (!cs.lpszName || IS_INTRESOURCE(cs.lpszName)) return {};
    return cs.lpszName;
}

MeasuringDC::MeasuringDC(HFONT font)
    : m_dc(CreateCompatibleDC(nullptr)), m_old(SelectObject(m_dc, EffectiveFont(font))) {}

MeasuringDC::~MeasuringDC() {
    // The old font goes back first, so the caller's font is not left selected in a DC that is
    // being deleted.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
}

int MeasuringDC::TextWidth(const char* text, int length) const {
    if (length <= 0) return 0;
    SIZE size;
    if (!GetTextExtentPoint32A(m_dc, text, length, &size)) return 0;
    return size.cx;
}

}  // namespace win::controls
