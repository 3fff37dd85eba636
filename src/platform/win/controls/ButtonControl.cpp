#include "platform/win/controls/ButtonControl.h"

#include "platform/win/Resources.h"

namespace win::controls {

namespace {

StateTable<ButtonControl>& Buttons() {
    static StateTable<ButtonControl> table;
    return table;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(Buttons(), hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASSA wc;
    wc.style = 0;
    wc.lpfnWndProc = ButtonProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_BUTTON;
    RegisterClassA(&wc);
}

ButtonControl::ButtonControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_text(InitialText(cs)) {}

ButtonControl::Kind ButtonControl::kind() const {
    switch (StyleOf(m_hwnd) & BS_TYPEMASK) {
    case BS_OWNERDRAW:
        return Kind::OwnerDraw;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return Kind::CheckBox;
    case BS_GROUPBOX:
        return Kind::GroupBox;
    default:
        return Kind::Push;
    }
}

bool ButtonControl::isDefault() const {
    if (kind() == Kind::OwnerDraw)
        return m_ownerDrawDefault;
    return (StyleOf(m_hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

ButtonControl::Look ButtonControl::currentLook() const {
    Look look;
    look.pushed = m_press.pushed();
    look.focused = m_focused;
    look.enabled = IsWindowEnabled(m_hwnd) != FALSE;
    look.isDefault = isDefault();
    look.checked = m_check == BST_CHECKED;
    return look;
}

LRESULT ButtonControl::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        if (m_press.mouseHeld() && GetCapture() == m_hwnd)
            ReleaseCapture();
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole client
    case WM_NCHITTEST:
        // As Windows does, a group box lets clicks through to what is below.
        if (kind() == Kind::GroupBox)
            return HTTRANSPARENT;
        return HTCLIENT;
    case WM_GETDLGCODE:
        return dialogCode();
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        onMouseUp(PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (m_press.mouseHeld() && reinterpret_cast<HWND>(lParam) != m_hwnd)
            cancelPress();
        return 0;
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        onKeyUp(wParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        m_focused = true;
        redraw(ODA_FOCUS);
        if (StyleOf(m_hwnd) & BS_NOTIFY)
            NotifyParentCommand(m_hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        cancelPress();
        redraw(ODA_FOCUS);
        if (StyleOf(m_hwnd) & BS_NOTIFY)
            NotifyParentCommand(m_hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            cancelPress();
        redraw(ODA_DRAWENTIRE);
        return 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(m_hwnd, msg, wParam, lParam);
        const char* text = reinterpret_cast<const char*>(lParam);
        m_text = text ? text : "";
        redraw(ODA_DRAWENTIRE);
        return result ? result : TRUE;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            redraw(ODA_DRAWENTIRE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(EffectiveFont(m_font));
    case BM_CLICK:
        // As Windows does, a programmatic click acts as a user's press and release.
        if (IsWindowEnabled(m_hwnd) && kind() != Kind::GroupBox)
            clicked();
        return 0;
    case BM_GETSTATE: {
        LRESULT state = m_check;
        if (m_press.pushed())
            state |= BST_PUSHED;
        if (m_focused)
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        if (m_press.setHeldByProgram(wParam != 0))
            redraw(ODA_SELECT);
        return 0;
    case BM_GETCHECK:
        return kind() == Kind::CheckBox ? m_check : BST_UNCHECKED;
    case BM_SETCHECK:
        setCheck(static_cast<UINT>(wParam));
        return 0;
    case BM_SETSTYLE:
        setStyle(wParam, lParam != 0);
        return 0;
    case BM_SETIMAGE:
        return setImage(wParam, lParam);
    case BM_GETIMAGE:
        if (wParam == IMAGE_ICON)
            return reinterpret_cast<LRESULT>(m_icon);
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_bitmap) : 0;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

LRESULT ButtonControl::dialogCode() const {
    switch (kind()) {
    case Kind::Push:
    case Kind::OwnerDraw:
        return DLGC_BUTTON | (isDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::CheckBox:
        return DLGC_BUTTON;
    case Kind::GroupBox:
        return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

void ButtonControl::setStyle(WPARAM type, bool redrawNow) {
    const DWORD newType = static_cast<DWORD>(type) & BS_TYPEMASK;
    if (kind() == Kind::OwnerDraw) {
        const bool wantDefault = newType == BS_DEFPUSHBUTTON;
        if (newType != BS_PUSHBUTTON && !wantDefault)
            return;  // an owner-drawn button stays owner-drawn
        if (wantDefault == m_ownerDrawDefault)
            return;
        m_ownerDrawDefault = wantDefault;
    } else {
        const LONG style = StyleOf(m_hwnd);
        if (static_cast<DWORD>(style & BS_TYPEMASK) == newType)
            return;
        SetWindowLongPtrA(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~static_cast<LONG>(BS_TYPEMASK)) | newType));
    }
    if (redrawNow)
        redraw(ODA_DRAWENTIRE);
}

LRESULT ButtonControl::setImage(WPARAM type, LPARAM image) {
    LRESULT previous = 0;
    if (type == IMAGE_ICON) {
        previous = reinterpret_cast<LRESULT>(m_icon);
        m_icon = reinterpret_cast<HICON>(image);
    } else if (type == IMAGE_BITMAP) {
        previous = reinterpret_cast<LRESULT>(m_bitmap);
        m_bitmap = reinterpret_cast<HBITMAP>(image);
    } else {
        return 0;
    }
    if (previous != image)
        redraw(ODA_DRAWENTIRE);
    return previous;
}

void ButtonControl::setCheck(UINT check) {
    if (kind() != Kind::CheckBox)
        return;
    const UINT clamped = check == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
    if (clamped == m_check)
        return;
    m_check = clamped;
    redraw(ODA_DRAWENTIRE);
}

void ButtonControl::redraw(UINT ownerDrawAction) {
    m_pendingOwnerDrawAction |= ownerDrawAction;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ButtonControl::onMouseDown(POINT) {
    if (kind() == Kind::GroupBox)
        return;
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    if (!IsWindow(m_hwnd))
        return;
    SetCapture(m_hwnd);
    if (m_press.mouseDown())
        redraw(ODA_SELECT);
}

void ButtonControl::onMouseMove(POINT pt) {
    if (!m_press.mouseHeld())
        return;
    const RECT rc = clientRect();
    if (m_press.mouseMove(PtInRect(&rc, pt) != FALSE))
        redraw(ODA_SELECT);
}

void ButtonControl::onMouseUp(POINT pt) {
    if (!m_press.mouseHeld())
        return;
    const RECT rc = clientRect();
    bool click = false;
    const bool lookChanged = m_press.mouseUp(PtInRect(&rc, pt) != FALSE, &click);
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (lookChanged)
        redraw(ODA_SELECT);
    UpdateWindow(m_hwnd);
    if (click)
        clicked();
}

void ButtonControl::onKeyDown(WPARAM key) {
    if (key != VK_SPACE || kind() == Kind::GroupBox)
        return;
    if (m_press.spaceDown())
        redraw(ODA_SELECT);
}

void ButtonControl::onKeyUp(WPARAM key) {
    if (key != VK_SPACE)
        return;
    bool click = false;
    if (m_press.spaceUp(&click))
        redraw(ODA_SELECT);
    UpdateWindow(m_hwnd);
    if (click)
        clicked();
}

void ButtonControl::cancelPress() {
    const bool held = m_press.mouseHeld();
    if (m_press.cancel())
        redraw(ODA_SELECT);
    if (held && GetCapture() == m_hwnd)
        ReleaseCapture();
}

void ButtonControl::clicked() {
    if ((StyleOf(m_hwnd) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        redraw(ODA_DRAWENTIRE);
    }
    // The parent's handler may destroy this button; nothing runs after it.
    NotifyParentCommand(m_hwnd, BN_CLICKED);
}

}  // namespace win::controls
