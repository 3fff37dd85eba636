// The "Static" class: text, icons, frames and filled rectangles.
#include <cstdlib>
#include <string>

#include "platform/win/Resources.h"
#include "platform/win/controls/ControlSupport.h"

namespace win::controls {

namespace {

// One object serves one static window. It keeps its own copy of the text for painting, but only
// borrows the font, icon and bitmap handles: it never deletes them, so whoever set them must keep
// them alive while they are in use.
class StaticControl {
public:
    StaticControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_text(InitialText(cs)) {
        // Only an icon static reads its window name as a resource reference; for other types no
        // icon is looked up.
        if ((cs.style & SS_TYPEMASK) == SS_ICON) m_icon = IconNamed(cs);
    }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
        case WM_CREATE:
            if (m_icon) FitToIcon();
            return 0;
        case WM_PAINT:
            return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
        // Claims the background as erased, because Paint fills the whole client itself in every
        // style; a separate erase would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // As Windows does, a static lets clicks through to the dialog below
            // unless it asks to be told of them.
            return (StyleOf(m_hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (StyleOf(m_hwnd) & SS_NOTIFY) NotifyParentCommand(m_hwnd, STN_CLICKED);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETTEXT: {
            // DefWindowProcA stores the window's own text, which text queries read, while m_text
            // is the copy that Paint draws. Both have to change together.
            LRESULT result = DefWindowProcA(m_hwnd, msg, wParam, lParam);
            const char* text = reinterpret_cast<const char*>(lParam);
            // A null pointer clears the text; building a std::string from null would be undefined.
            m_text = text ? text : "";
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return result ? result : TRUE;
        }
        case WM_ENABLE:
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wParam);
            // For WM_SETFONT, lParam says whether to redraw at once; the sender may leave that for
            // later.
            if (lParam) InvalidateRect(m_hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(EffectiveFont(m_font));
        case STM_SETIMAGE:
            // Bitmaps are handled apart from icons, and the handle that was replaced goes back to
            // the sender, which may still have to free it.
            if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(SetBitmap(reinterpret_cast<HBITMAP>(lParam)));
            if (wParam != IMAGE_ICON) return 0;
            [[fallthrough]];
        case STM_SETICON: {
            HICON previous = m_icon;
            // Both messages end up here but carry the handle differently: STM_SETICON in wParam,
            // STM_SETIMAGE in lParam, where wParam holds the image type.
            HICON icon = reinterpret_cast<HICON>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
            // Setting the same icon again skips the resize and the repaint, yet still returns the
            // handle.
            if (icon != m_icon) {
                m_icon = icon;
                if ((StyleOf(m_hwnd) & SS_TYPEMASK) == SS_ICON) FitToIcon();
                InvalidateRect(m_hwnd, nullptr, FALSE);
            }
            return reinterpret_cast<LRESULT>(previous);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(m_icon);
        case STM_GETIMAGE:
            if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(m_bitmap);
            return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_icon) : 0;
        default:
            return DefWindowProcA(m_hwnd, msg, wParam, lParam);
        }
    }

private:
    static HICON IconNamed(const CREATESTRUCTA& cs) {
        // Without an instance from the creator, icons are looked up in the module of the running
        // program.
        HINSTANCE instance = cs.hInstance ? cs.hInstance : GetModuleHandleA(nullptr);
        // This test must come before the name is read as text: an integer resource ID is packed
        // into the pointer value and cannot be dereferenced.
        if (cs.lpszName && IS_INTRESOURCE(cs.lpszName)) return cs.lpszName ? LoadIconA(instance, cs.lpszName) : nullptr;
        if (cs.lpszName && cs.lpszName[0] == '#') {
            // The textual form of an ID: "#101" loads icon 101, while "#abc" converts to 0 and
            // gives no icon.
            const int id = std::atoi(cs.lpszName + 1);
            return id > 0 ? LoadIconA(instance, MAKEINTRESOURCE(id)) : nullptr;
        }
        return nullptr;
    }

    SIZE IconSize() const {
        SIZE size{32, 32};
        if (m_icon) GetIconSize(m_icon, &size, nullptr);
        return size;
    }

    // As Windows does, an icon static takes its icon's size unless it centres it.
    void FitToIcon() {
        if (!m_icon || (StyleOf(m_hwnd) & SS_CENTERIMAGE)) return;
        const SIZE size = IconSize();
        // SWP_NOMOVE makes the zero coordinates ignored, so the control keeps its top left corner
        // and only its size changes.
        SetWindowPos(m_hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HBITMAP SetBitmap(HBITMAP bitmap) {
        HBITMAP previous = m_bitmap;
        if (bitmap == m_bitmap) return previous;
        m_bitmap = bitmap;
        BITMAP info;
        // As Windows does, a bitmap static takes the bitmap's size unless it centres it.
        if ((StyleOf(m_hwnd) & SS_TYPEMASK) == SS_BITMAP && (StyleOf(m_hwnd) & SS_CENTERIMAGE) == 0 && bitmap &&
            GetObjectA(bitmap, sizeof info, &info))
            SetWindowPos(m_hwnd, nullptr, 0, 0, info.bmWidth, info.bmHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return previous;
    }

    void PaintBitmap(HDC dc, const RECT& client) {
        BITMAP info;
        // The dimensions in info are usable only once GetObjectA has succeeded, so a missing or
        // invalid bitmap draws nothing.
        if (!m_bitmap || !GetObjectA(m_bitmap, sizeof info, &info)) return;
        int x = 0;
        int y = 0;
        if (StyleOf(m_hwnd) & SS_CENTERIMAGE) {
            // The client starts at 0, so its right edge is its width. A bitmap 40 wide in a client
            // of 100 starts at 30; one 140 wide starts at -20 and loses the same amount on both
            // sides.
            x = (client.right - info.bmWidth) / 2;
            y = (client.bottom - info.bmHeight) / 2;
        }
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, m_bitmap);
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        // The bitmap has to be out of the memory DC before that DC is deleted, and a bitmap can be
        // selected into only one DC at a time.
        SelectObject(source, old);
        DeleteDC(source);
    }

    RECT ContentRect() const {
        RECT rc = ClientRectOf(m_hwnd);
        // Keeps the text clear of the sunken edge, which Paint draws last along the client's
        // border.
        if (StyleOf(m_hwnd) & SS_SUNKEN) InflateRect(&rc, -1, -1);
        return rc;
    }

    UINT TextFormat() const {
        const LONG style = StyleOf(m_hwnd);
        UINT format = DT_EXPANDTABS;
        switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
            // Assigns instead of adding, which also drops tab expansion: this style is one plain
            // line.
            format = DT_SINGLELINE;
            break;
        // No wrapping, but line breaks in the text still start new lines, since DT_SINGLELINE is
        // not set.
        case SS_LEFTNOWORDWRAP:
            break;
        default:
            format |= DT_WORDBREAK;
            break;
        }
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        // DT_VCENTER has an effect only together with DT_SINGLELINE, so both are added.
        if ((style & SS_CENTERIMAGE) && (format & DT_WORDBREAK) == 0) format |= DT_VCENTER | DT_SINGLELINE;
        return format;
    }

    void Paint(HDC dc) {
        ScopedFont font(dc, EffectiveFont(m_font));
        const LONG style = StyleOf(m_hwnd);
        RECT client = ClientRectOf(m_hwnd);
        // The filled rectangles use fixed system colours and return before the parent is asked for
        // any.
        switch (style & SS_TYPEMASK) {
        case SS_BLACKRECT:
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_GRAYRECT:
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
            return;
        case SS_WHITERECT:
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            return;
        default:
            break;
        }
        // Besides yielding the brush, this gives the parent its chance to set the DC's text colour
        // and background mode, so it must precede PaintText.
        HBRUSH back = AskParentForColors(m_hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
        FillRect(dc, &client, back);
        switch (style & SS_TYPEMASK) {
        case SS_BLACKFRAME:
            FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_ETCHEDFRAME:
            DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
            return;
        case SS_ICON:
            PaintIcon(dc, client);
            break;
        case SS_BITMAP:
            PaintBitmap(dc, client);
            break;
        case SS_OWNERDRAW:
            PaintOwnerDraw(dc, client);
            break;
        default:
            PaintText(dc);
            break;
        }
        // Drawn after the content, so an icon or bitmap that reaches the border does not cover the
        // edge. The frame styles have returned by now and get no sunken edge.
        if (style & SS_SUNKEN) PaintSunkenEdge(dc, client);
    }

    void PaintIcon(HDC dc, const RECT& client) {
        if (!m_icon) return;
        const SIZE size = IconSize();
        int x = 0;
        int y = 0;
        if (StyleOf(m_hwnd) & SS_CENTERIMAGE) {
            x = (client.right - size.cx) / 2;
            y = (client.bottom - size.cy) / 2;
        }
        DrawIconEx(dc, x, y, m_icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    }

    void PaintText(HDC dc) {
        if (m_text.empty()) return;
        // Comes after the parent's choice of colours, so a disabled static is gray whatever the
        // parent set.
        if (!IsWindowEnabled(m_hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // The DC's colours and background mode stay as the parent set them.
        RECT area = ContentRect();
        DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &area, TextFormat());
    }

    void PaintOwnerDraw(HDC dc, const RECT& client) {
        // The parent draws the content on the background already filled. SendMessageA returns only
        // when the handler is done, so the structure on the stack and the DC remain valid
        // throughout.
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED;
        item.hwndItem = m_hwnd;
        item.hDC = dc;
        item.rcItem = client;
        if (HWND parent = GetParent(m_hwnd))
            SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    static void PaintSunkenEdge(HDC dc, const RECT& client) {
        Draw3dRect(dc, &client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }

    HWND m_hwnd;
    std::string m_text;
    HFONT m_font = nullptr;
    HICON m_icon = nullptr;
    HBITMAP m_bitmap = nullptr;
};

// The table is created on first use and shared by all static windows; StaticProc passes it along
// with each message so that the window's object can be found.
StateTable<StaticControl>& Statics() {
    static StateTable<StaticControl> table;
    return table;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Statics(), hwnd, msg, wParam, lParam);
}

}  // namespace

// Has to run before the first static is created, since windows are created by class name.
void RegisterStaticClass() {
    WNDCLASSA wc;
    wc.style = 0;
    wc.lpfnWndProc = StaticProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_STATIC;
    RegisterClassA(&wc);
}

}  // namespace win::controls
