// What a window does with the messages its own proc passes on.
#include <algorithm>
#include <cstring>

#include "platform/win/window/AccessibleEvents.h"
#include "platform/win/Gdi.h"
#include "platform/win/window/WindowHooks.h"
#include "platform/win/window/WindowTable.h"

using namespace win::core;

namespace {

// The class brush field holds either a real handle or a small number. With COLOR_WINDOW + 1 in it,
// the value passes the range test and one is taken off, giving GetSysColorBrush(COLOR_WINDOW).
// Zero fails the test and comes back as a null brush, which makes WM_ERASEBKGND skip the fill.
HBRUSH ClassBrush(const WindowRecord& w) {
    HBRUSH brush = w.windowClass->info.hbrBackground;
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // (COLOR_xxx + 1) stands for that system colour's brush, as on Windows.
    if (value > 0 && value <= COLOR_HOTLIGHT + 1) {
        return GetSysColorBrush(static_cast<int>(value) - 1);
    }
    return brush;
}

// The handle is recorded before the surface is checked, so WM_GETICON can report it even while the
// window has no frame. A null icon changes the record alone.
void SetBigIcon(WindowRecord& w, HICON icon) {
    w.bigIcon = icon;
    if (!w.frame || !w.frame->surface || !icon) {
        return;
    }
    if (const IconImage* image = GetIconImage(icon, 48, 48)) {
        w.frame->surface->SetIcon(reinterpret_cast<const std::uint32_t*>(image->argb), image->width, image->height);
    }
}

// `size` counts the terminating zero: a ten-character text with size 4 copies three characters,
// puts the zero at out[3] and returns 3. Size 0 has to leave early, because size - 1 would wrap
// round to a huge count.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) {
        return 0;
    }
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Asks from the outermost window inwards. Each parent using this default first asks its own
// parent, then sees that wParam is not its own handle and answers FALSE, which lets the child go
// on to its class cursor.
LRESULT OnSetCursor(HWND hwnd, WindowRecord& w, WPARAM wParam, LPARAM lParam) {
    // The parent may choose the cursor for its children first.
    if (w.IsChild() && Find(w.parent) && SendMessageA(w.parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    // A parent asked on behalf of a child leaves the child's own cursor to it.
    if (reinterpret_cast<HWND>(wParam) != hwnd) {
        return FALSE;
    }
    if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT) {
        // The parent's procedure may have run just above and destroyed this window, so the record
        // is looked up again rather than used through `w`.
        if (WindowRecord* again = Find(hwnd); again && again->windowClass->info.hCursor) {
            SetCursor(again->windowClass->info.hCursor);
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam) {
    // The low four bits of a system command are not part of its number, so they are masked off
    // before the comparison.
    switch (static_cast<UINT>(wParam & 0xFFF0)) {
    case SC_KEYMENU:
        if (Hooks().openSystemMenu) {
            Hooks().openSystemMenu(RootOf(hwnd));
        }
        return 0;
    case SC_CLOSE:
        // Sent rather than destroying the window here, so that the window's own procedure can
        // refuse. The window goes away only if WM_CLOSE comes back to DefWindowProcA.
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    default:
        // Moving and sizing belong to the desktop's frame.
        return 0;
    }
}

}  // namespace

// The record is looked up once per message. The cases that send messages, move the focus or
// destroy the window do not touch `w` afterwards, since such a call can remove the record. Keep to
// that when adding a case.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair is still needed: BeginPaint validates the update region,
        // and without it the loop would find the same window in need of painting again.
        if (BeginPaint(hwnd, &ps)) {
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(*w);
        if (brush) {
            RECT client{0, 0, w->Width(), w->Height()};
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        }
        return 1;
    }
    case WM_SETTEXT:
        // A null pointer sets an empty text. The record is updated before the title and the
        // accessibility notice, so whoever reads the text from then on gets the new one.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (w->frame && w->frame->surface) {
            w->frame->surface->SetTitle(w->text);
        }
        TellAccessible(hwnd, display::AccessibleChange::Text);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD_PTR>(lParam))) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        // The previous handle is the result, so it is read before the new one replaces it. Any
        // wParam other than ICON_BIG counts as the small icon.
        HICON old = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        if (wParam == ICON_BIG) {
            SetBigIcon(*w, reinterpret_cast<HICON>(lParam));
        } else {
            w->smallIcon = reinterpret_cast<HICON>(lParam);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(w->windowClass->info.hIcon);
    case WM_GETDLGCODE:
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(hwnd, *w, wParam, lParam);
    case WM_NCHITTEST: {
        // The macros read the halves of lParam as signed numbers, which matters for screen points
        // left of or above the origin.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &pt);
        // The right and bottom edges lie outside: in a window 100 wide, x = 99 is a hit and x =
        // 100 is not.
        return (pt.x >= 0 && pt.y >= 0 && pt.x < w->Width() && pt.y < w->Height()) ? HTCLIENT : HTNOWHERE;
    }
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The window that becomes active takes the keyboard unless one of
        // its children already has it.
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            // SetActiveWindow stores the new active window before it sends this message, so the
            // SetFocus call here finds its root already active and does not start a second
            // activation.
            if (focus != hwnd && !IsChild(hwnd, focus)) {
                SetFocus(hwnd);
            }
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Edit and list boxes get the window colour, the other controls the button face. The brush
        // returned has the same colour as the text background set on the DC, so text leaves no
        // differently coloured boxes behind it.
        bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
        if (dc) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(background));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    case WM_SYSKEYDOWN:
        // Desktops often keep Alt+Space for themselves; Shift+F10 opens the
        // system menu too.
        if (wParam == VK_SPACE || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) {
            // Sent to the root, since the key usually arrives at a focused child while the menu
            // and the closing belong to the top-level window.
            SendMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        } else if (wParam == VK_F4) {
            SendMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hwnd, wParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_CANCELMODE:
        // Another window's capture is left alone.
        if (GetCapture() == hwnd) {
            ReleaseCapture();
        }
        return 0;
    case WM_KEYF1: {
        HELPINFO info;
        info.iCtrlId = GetDlgCtrlID(hwnd);
        info.hItemHandle = hwnd;
        GetCursorPos(&info.MousePos);
        // The window itself is asked first; its default handling of WM_HELP then climbs to the
        // parents. `info` can live on the stack because a sent message returns before this case
        // ends, and hItemHandle keeps naming the window where F1 was pressed.
        SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return 0;
    }
    case WM_HELP:
        // Help goes up to the first window that answers it, as on Windows.
        if (w->IsChild()) {
            return SendMessageA(w->parent, WM_HELP, wParam, lParam);
        }
        return 0;
    case WM_CONTEXTMENU:
        if (w->IsChild()) {
            // Climbs with unchanged parameters, so wParam still names the window it began at. A
            // window that is not a child ends the climb with 0.
            return SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        }
        return 0;
    default:
        return 0;
    }
}
