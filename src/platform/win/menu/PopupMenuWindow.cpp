// TrackPopupMenu: the menu as a popup top-level window with mouse capture,
// run by a nested loop until an item is chosen or the menu is dismissed.
// Nothing here knows about dialogs; any window may own a popup menu.
#include <algorithm>

#include "platform/win/menu/PopupMenuPainter.h"
#include "platform/base/AsciiCase.h"

namespace win::menu {

void UpdateSystemMenuStates(HWND hwnd, HMENU menu);

namespace {

// The class name Windows itself uses for menu windows.
constexpr const char* kPopupMenuClass = "#32768";

// State of one open menu. It lives on TrackPopupMenu's stack, and the window holds a plain pointer
// to it that must be cleared before that function returns.
struct PopupTracker {
    HMENU menu = nullptr;
    UINT flags = 0;
    HFONT font = nullptr;
    PopupLayout layout;
    int selected = -1;
    // True only while the nested loop runs; losing activation or capture outside that time does
    // not dismiss the menu.
    bool running = false;
    bool done = false;
    // Zero means nothing was chosen.
    UINT chosen = 0;
};

PopupTracker* TrackerOf(HWND hwnd) { return reinterpret_cast<PopupTracker*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Leaves `chosen` alone, so a dismissal that follows a choice does not undo it.
void Dismiss(PopupTracker& t) { t.done = true; }

void Select(HWND hwnd, PopupTracker& t, int index) {
    // Mouse moves within one item end here and cause no repaint.
    if (index == t.selected) return;
    t.selected = index;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// An enabled item with a submenu can be highlighted, but Choose ignores it and the menu stays
// open.
bool IsChoosable(const MenuItem& item) { return item.IsEnabled() && !item.submenu; }

void Choose(PopupTracker& t, int index) {
    Menu* menu = MenuFromHandle(t.menu);
    // An index of -1, from a point on no item, is turned away here.
    if (!menu || index < 0 || static_cast<size_t>(index) >= menu->items.size()) return;
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (!IsChoosable(item)) return;
    t.chosen = item.id;
    t.done = true;
}

// The next enabled item in a direction, wrapping; from none, the first or last.
int StepSelection(const Menu& menu, int from, int direction) {
    int count = static_cast<int>(menu.items.size());
    int index = from;
    for (int step = 0; step < count; ++step) {
        if (index < 0) {
            index = direction > 0 ? 0 : count - 1;
        } else {
            // Adding count before the second remainder keeps the result from going negative: up
            // from 0 among 5 items gives (-1 + 5) % 5 = 4.
            index = ((index + direction) % count + count) % count;
        }
        if (menu.items[static_cast<size_t>(index)].IsEnabled()) return index;
    }
    // With no enabled item the selection stays as it was.
    return from;
}

void OnMnemonic(HWND hwnd, PopupTracker& t, int letter) {
    Menu* menu = MenuFromHandle(t.menu);
    if (!menu) return;
    int count = static_cast<int>(menu->items.size());
    int matches = 0;
    int firstAfter = -1;
    // Starts just after the selection and reaches the selected item last: with 4 items and 2
    // selected, the order is 3, 0, 1, 2. With none selected it starts at 0.
    for (int step = 1; step <= count; ++step) {
        int index = ((t.selected < 0 ? -1 : t.selected) + step + count) % count;
        const MenuItem& item = menu->items[static_cast<size_t>(index)];
        if (!item.IsEnabled() || MnemonicLetter(item.text) != letter) continue;
        if (firstAfter < 0) firstAfter = index;
        ++matches;
    }
    if (matches == 0) {
        MessageBeep(0);
    } else if (matches == 1) {
        Choose(t, firstAfter);
    } else {
        // As Windows does, a letter shared by several items moves between them.
        Select(hwnd, t, firstAfter);
    }
}

void OnKey(HWND hwnd, PopupTracker& t, UINT vk) {
    Menu* menu = MenuFromHandle(t.menu);
    if (!menu) return Dismiss(t);
    switch (vk) {
    case VK_UP:
        Select(hwnd, t, StepSelection(*menu, t.selected, -1));
        break;
    case VK_DOWN:
        Select(hwnd, t, StepSelection(*menu, t.selected, +1));
        break;
    case VK_HOME:
        // Starting from no selection makes Home find the first enabled item, and End below the
        // last.
        Select(hwnd, t, StepSelection(*menu, -1, +1));
        break;
    case VK_END:
        Select(hwnd, t, StepSelection(*menu, -1, -1));
        break;
    case VK_RETURN:
        if (t.selected >= 0) {
            Choose(t, t.selected);
        } else {
            Dismiss(t);
        }
        break;
    case VK_ESCAPE:
    // Alt comes in as WM_SYSKEYDOWN, which the window procedure also sends here.
    case VK_MENU:
    case VK_F10:
        Dismiss(t);
        break;
    default:
        break;
    }
}

// With the mouse captured, events outside the window arrive too, with coordinates that can be
// negative, so they are read as signed values.
bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, pt) != FALSE;
}

void OnPaint(HWND hwnd, PopupTracker& t) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    if (Menu* menu = MenuFromHandle(t.menu)) {
        HGDIOBJ old = SelectObject(dc, t.font);
        PaintPopupMenu(dc, *menu, t.layout, t.selected);
        // The old font goes back before EndPaint, so the DC no longer holds the tracker's font
        // when it is deleted.
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This message arrives inside CreateWindowExA, so storing the pointer now lets later creation
    // messages find the tracker.
    if (msg == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (create) SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    PopupTracker* t = TrackerOf(hwnd);
    // Covers messages before WM_CREATE and those after TrackPopupMenu has cleared the pointer.
    if (!t) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        OnPaint(hwnd, *t);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting covers every pixel
    case WM_MOUSEACTIVATE:
        // A click must not change which window is active.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        int index = ItemAt(t->layout, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        Menu* menu = MenuFromHandle(t->menu);
        if (menu && index >= 0 && !menu->items[static_cast<size_t>(index)].IsEnabled()) index = -1;
        Select(hwnd, *t, index);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A press inside does nothing yet; the choice is made when the button is released.
        if (!InsideClient(hwnd, lParam)) Dismiss(*t);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (msg == WM_RBUTTONUP && !(t->flags & TPM_RIGHTBUTTON)) return 0;
        // A release outside is ignored, so letting go of the button that opened the menu does not
        // close it.
        if (!InsideClient(hwnd, lParam)) return 0;
        Choose(*t, ItemAt(t->layout, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKey(hwnd, *t, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Return and Escape also produce characters, but they were handled as key presses; the
        // lower bound keeps them from being taken for mnemonics.
        if (wParam > ' ' && wParam < 0x80) OnMnemonic(hwnd, *t, AsciiLower(static_cast<int>(wParam)));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture.
        if (t->running && reinterpret_cast<HWND>(lParam) != hwnd) Dismiss(*t);
        return 0;
    case WM_ACTIVATE:
        if (t->running && LOWORD(wParam) == WA_INACTIVE) Dismiss(*t);
        return 0;
    case WM_CANCELMODE:
        Dismiss(*t);
        return 0;
    case MN_GETHMENU:
        return reinterpret_cast<LRESULT>(t->menu);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterPopupMenuClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.lpszClassName = kPopupMenuClass;
    // A failed registration leaves the flag false, so the next menu tries again.
    registered = RegisterClassA(&wc) != 0;
}

// On a 1920 by 1080 screen, a 200 by 300 menu asked for at (1900, 1000) slides left to 1720 and
// opens upward at 700. Menus larger than the screen start at its left or top edge.
POINT PlaceOnScreen(int x, int y, SIZE size) {
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    if (screenW > 0 && x + size.cx > screenW) x = std::max(0, screenW - static_cast<int>(size.cx));
    // As Windows does, a menu that does not fit below the point opens above it.
    if (screenH > 0 && y + size.cy > screenH) y = std::max(0, y - static_cast<int>(size.cy));
    return POINT{std::max(0, x), std::max(0, y)};
}

}  // namespace

}  // namespace win::menu

using namespace win::menu;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Menu* m = MenuFromHandle(menu);
    if (!m || !IsWindow(owner) || m->items.empty()) return FALSE;
    RegisterPopupMenuClass();

    HWND systemOwner = m->systemMenuOf;
    if (systemOwner && IsWindow(systemOwner)) UpdateSystemMenuStates(systemOwner, menu);
    if (!(flags & TPM_NONOTIFY)) {
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, systemOwner ? 1 : 0));
        // The owner's handler may have destroyed the menu or the owner itself, so both are checked
        // again. It may also have changed the items, which is why the layout is computed after
        // this.
        if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
        m = MenuFromHandle(menu);
    }

    PopupTracker tracker;
    tracker.menu = menu;
    tracker.flags = flags;
    tracker.font = CreateFontA(PointsToPixelHeight(8), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    // The window is created at its final size, so the text is measured in a memory DC beforehand.
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(measure, tracker.font);
    tracker.layout = ComputePopupLayout(*m, measure);
    SelectObject(measure, oldFont);
    DeleteDC(measure);

    HWND ownerTop = GetAncestor(owner, GA_ROOT);
    // Noted before the popup takes activation, so that it is handed back only if the owner had it.
    bool ownerWasActive = GetActiveWindow() == ownerTop;
    POINT at = PlaceOnScreen(x, y, tracker.layout.size);
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, at.x, at.y,
                                 tracker.layout.size.cx, tracker.layout.size.cy, ownerTop, nullptr, nullptr, &tracker);
    if (!popup) {
        DeleteObject(tracker.font);
        return FALSE;
    }
    SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tracker));
    ShowWindow(popup, SW_SHOW);
    SetActiveWindow(popup);
    SetFocus(popup);
    SetCapture(popup);
    // Set last, because showing, activating and capturing can themselves send the messages that
    // dismiss a running menu.
    tracker.running = true;

    // Other windows keep getting messages in this loop, so the popup and the owner may be gone
    // when it ends; hence the IsWindow checks below.
    RunMessageLoopUntil(&tracker.done);
    tracker.running = false;

    if (IsWindow(popup)) {
        if (GetCapture() == popup) ReleaseCapture();
        // Messages sent during destruction then go to the default procedure instead of the
        // tracker.
        SetWindowLongPtrA(popup, GWLP_USERDATA, 0);
        DestroyWindow(popup);
    }
    // Painting uses this font, so it is freed only once the window is gone.
    DeleteObject(tracker.font);
    if (ownerWasActive && IsWindow(ownerTop)) SetActiveWindow(ownerTop);

    // The caller gets the id itself, or 0 for a dismissed menu, and no command is posted.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracker.chosen);
    // Posted rather than sent, so the owner acts on the command after this call has unwound. An
    // item whose id is 0 posts nothing.
    if (tracker.chosen && IsWindow(owner)) {
        if (systemOwner) {
            PostMessageA(owner, WM_SYSCOMMAND, tracker.chosen, 0);
        } else {
            PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(tracker.chosen), 0), 0);
        }
    }
    return TRUE;
}

void OpenSystemMenu(HWND topLevel) {
    if (!IsWindow(topLevel)) return;
    HMENU menu = GetSystemMenu(topLevel, FALSE);
    POINT corner{0, 0};
    // The menu opens at the client area's top-left corner, in screen coordinates. If there is no
    // system menu, TrackPopupMenu refuses the null handle.
    ClientToScreen(topLevel, &corner);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, corner.x, corner.y, 0, topLevel, nullptr);
}
