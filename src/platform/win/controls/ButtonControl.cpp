/*
 * Runs push buttons, owner-drawn buttons, check boxes, radio buttons and group boxes as one window
 * class, told apart by the type bits of the window style. Messages come through ButtonProc to
 * Handle, which passes mouse and Space events to m_press; that answers whether the look changed
 * and whether a click resulted. Look changes go through Redraw and are painted later, while clicks
 * go through Clicked to the parent as BN_CLICKED. The parent is told last, because its handler may
 * destroy the button.
 */
#include "platform/win/controls/ButtonControl.h"

#include "platform/win/Resources.h"

namespace win::controls {

namespace {

// A function-local static is built on first use, so the table does not depend on the order in
// which other static objects are initialised.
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
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and an owner-drawn button could never
    // report BN_DOUBLECLICKED.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_BUTTON;
    RegisterClassA(&wc);
}

ButtonControl::ButtonControl(HWND hwnd, const CREATESTRUCTA& cs) : m_hwnd(hwnd), m_text(InitialText(cs)) {}

// Read from the style on each call and never cached, so a type changed by SetStyle counts at once.
// The type is a number within BS_TYPEMASK, not a set of flags, hence the switch. A default push
// button falls under Push.
ButtonControl::Kind ButtonControl::ButtonKind() const {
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

// BS_OWNERDRAW and BS_DEFPUSHBUTTON are values of the same type field and cannot both be stored
// there, so an owner-drawn button keeps its default state in m_ownerDrawDefault.
bool ButtonControl::IsDefault() const {
    if (ButtonKind() == Kind::OwnerDraw) return m_ownerDrawDefault;
    return (StyleOf(m_hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

ButtonControl::Look ButtonControl::CurrentLook() const {
    Look look;
    look.pushed = m_press.Pushed();
    look.focused = m_focused;
    look.enabled = IsWindowEnabled(m_hwnd) != FALSE;
    look.isDefault = IsDefault();
    look.checked = m_check == BST_CHECKED;
    return look;
}

LRESULT ButtonControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        // Both conditions matter: the capture may already have passed to another window, which
        // must not lose it because this button goes away.
        if (m_press.MouseHeld() && GetCapture() == m_hwnd) ReleaseCapture();
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    case WM_PAINT:
        return PaintBetweenBeginAndEnd(m_hwnd, [this](HDC dc) { Paint(dc); });
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole client
    case WM_NCHITTEST:
        // As Windows does, a group box lets clicks through to what is below.
        if (ButtonKind() == Kind::GroupBox) return HTTRANSPARENT;
        return HTCLIENT;
    case WM_GETDLGCODE:
        return DialogCode();
    case WM_LBUTTONDBLCLK:
        // As Windows does, an owner-drawn button reports the second click of a
        // double click as BN_DOUBLECLICKED, not as a press; the others press.
        if (ButtonKind() == Kind::OwnerDraw) {
            NotifyParentCommand(m_hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        OnMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnMouseDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp(PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // A null lParam, meaning that nobody has the capture now, also cancels the press. Only the
        // button's own SetCapture is ignored.
        if (m_press.MouseHeld() && reinterpret_cast<HWND>(lParam) != m_hwnd) CancelPress();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(wParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        m_focused = true;
        Redraw(ODA_FOCUS);
        if (StyleOf(m_hwnd) & BS_NOTIFY) NotifyParentCommand(m_hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // The release of Space goes to whichever window has the focus by then, so a press left
        // standing here would never end.
        CancelPress();
        Redraw(ODA_FOCUS);
        if (StyleOf(m_hwnd) & BS_NOTIFY) NotifyParentCommand(m_hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam) CancelPress();
        Redraw(ODA_DRAWENTIRE);
        return 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(m_hwnd, msg, wParam, lParam);
        const char* text = reinterpret_cast<const char*>(lParam);
        m_text = text ? text : "";
        Redraw(ODA_DRAWENTIRE);
        // The text is stored in either case, so a zero from the default procedure is still
        // reported as success.
        return result ? result : TRUE;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam) Redraw(ODA_DRAWENTIRE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(EffectiveFont(m_font));
    // Goes straight to Clicked, without touching m_press or the focus. A disabled button and a
    // group box ignore it.
    case BM_CLICK:
        // As Windows does, a programmatic click acts as a user's press and release.
        if (IsWindowEnabled(m_hwnd) && ButtonKind() != Kind::GroupBox) Clicked();
        return 0;
    case BM_GETSTATE: {
        LRESULT state = m_check;
        if (m_press.Pushed()) state |= BST_PUSHED;
        if (m_focused) state |= BST_FOCUS;
        return state;
    }
    // Changes only the pushed look; no click follows when the program lets go.
    case BM_SETSTATE:
        if (m_press.SetHeldByProgram(wParam != 0)) Redraw(ODA_SELECT);
        return 0;
    case BM_GETCHECK:
        return ButtonKind() == Kind::CheckBox ? m_check : BST_UNCHECKED;
    case BM_SETCHECK:
        SetCheck(static_cast<UINT>(wParam));
        return 0;
    case BM_SETSTYLE:
        SetStyle(wParam, lParam != 0);
        return 0;
    case BM_SETIMAGE:
        return SetImage(wParam, lParam);
    case BM_GETIMAGE:
        if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(m_icon);
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_bitmap) : 0;
    default:
        return DefWindowProcA(m_hwnd, msg, wParam, lParam);
    }
}

LRESULT ButtonControl::DialogCode() const {
    switch (ButtonKind()) {
    case Kind::Push:
    case Kind::OwnerDraw:
        return DLGC_BUTTON | (IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::CheckBox:
        return DLGC_BUTTON;
    case Kind::GroupBox:
        return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

// Replaces only the type bits. An owner-drawn button accepts just the plain and default push
// types, which is how the default mark moves on and off it, and its style stays as it was.
void ButtonControl::SetStyle(WPARAM type, bool redrawNow) {
    const DWORD newType = static_cast<DWORD>(type) & BS_TYPEMASK;
    if (ButtonKind() == Kind::OwnerDraw) {
        const bool wantDefault = newType == BS_DEFPUSHBUTTON;
        if (newType != BS_PUSHBUTTON && !wantDefault) return;  // an owner-drawn button stays owner-drawn
        if (wantDefault == m_ownerDrawDefault) return;
        m_ownerDrawDefault = wantDefault;
    } else {
        const LONG style = StyleOf(m_hwnd);
        if (static_cast<DWORD>(style & BS_TYPEMASK) == newType) return;
        // Other style bits survive: 0x10010000 (visible, tab stop) with BS_DEFPUSHBUTTON (1)
        // becomes 0x10010001.
        SetWindowLongPtrA(m_hwnd, GWL_STYLE,
                          static_cast<LONG_PTR>((style & ~static_cast<LONG>(BS_TYPEMASK)) | newType));
    }
    if (redrawNow) Redraw(ODA_DRAWENTIRE);
}

// Icon and bitmap have separate slots, so setting one leaves the other. The replaced handle is
// returned and not destroyed here; an unknown type changes nothing and returns 0.
LRESULT ButtonControl::SetImage(WPARAM type, LPARAM image) {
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
    if (previous != image) Redraw(ODA_DRAWENTIRE);
    return previous;
}

void ButtonControl::SetCheck(UINT check) {
    if (ButtonKind() != Kind::CheckBox) return;
    // There is no third state: BST_INDETERMINATE is stored as checked.
    const UINT clamped = check == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
    if (clamped == m_check) return;
    m_check = clamped;
    win::core::TellAccessible(m_hwnd, display::AccessibleChange::Checked);
    Redraw(ODA_DRAWENTIRE);
}

void ButtonControl::Redraw(UINT ownerDrawAction) {
    // Several changes may be covered by one WM_PAINT, so the actions are gathered as bits: a focus
    // change followed by a press leaves both ODA_FOCUS and ODA_SELECT set.
    m_pendingOwnerDrawAction |= ownerDrawAction;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ButtonControl::OnMouseDown(POINT) {
    if (ButtonKind() == Kind::GroupBox) return;
    // The focus moves before the press begins, so handlers that react to the focus change run
    // while this button holds no capture for it.
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    if (!IsWindow(m_hwnd)) return;
    SetCapture(m_hwnd);
    if (m_press.MouseDown()) Redraw(ODA_SELECT);
}

// With the capture held, moves outside the button arrive too. PtInRect leaves out the right and
// bottom edges: in a button 75 wide, x = 74 is inside and x = 75 is not.
void ButtonControl::OnMouseMove(POINT pt) {
    if (!m_press.MouseHeld()) return;
    const RECT rc = ClientRect();
    if (m_press.MouseMove(PtInRect(&rc, pt) != FALSE)) Redraw(ODA_SELECT);
}

void ButtonControl::OnMouseUp(POINT pt) {
    if (!m_press.MouseHeld()) return;
    const RECT rc = ClientRect();
    bool click = false;
    // The outcome is taken into click before the capture is released, because ReleaseCapture
    // brings WM_CAPTURECHANGED, whose handler may cancel a press.
    const bool lookChanged = m_press.MouseUp(PtInRect(&rc, pt) != FALSE, &click);
    if (GetCapture() == m_hwnd) ReleaseCapture();
    if (lookChanged) Redraw(ODA_SELECT);
    // Paints the released look now, since the parent's handler may take long or open a modal
    // dialog.
    UpdateWindow(m_hwnd);
    if (click) Clicked();
}

// Only Space presses a button here. The press starts on key down, and the click follows on key up.
void ButtonControl::OnKeyDown(WPARAM key) {
    if (key != VK_SPACE || ButtonKind() == Kind::GroupBox) return;
    if (m_press.SpaceDown()) Redraw(ODA_SELECT);
}

void ButtonControl::OnKeyUp(WPARAM key) {
    if (key != VK_SPACE) return;
    bool click = false;
    if (m_press.SpaceUp(&click)) Redraw(ODA_SELECT);
    UpdateWindow(m_hwnd);
    if (click) Clicked();
}

void ButtonControl::CancelPress() {
    // Read before Cancel ends the press, as it decides below whether the capture is this button's
    // to release.
    const bool held = m_press.MouseHeld();
    if (m_press.Cancel()) Redraw(ODA_SELECT);
    if (held && GetCapture() == m_hwnd) ReleaseCapture();
}

void ButtonControl::Clicked() {
    // Only this type toggles itself; a BS_CHECKBOX waits for the parent to send BM_SETCHECK. The
    // new state is stored before the parent is told, so BM_GETCHECK in its BN_CLICKED handler
    // already returns it.
    if ((StyleOf(m_hwnd) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        win::core::TellAccessible(m_hwnd, display::AccessibleChange::Checked);
        Redraw(ODA_DRAWENTIRE);
    }
    // The parent's handler may destroy this button; nothing runs after it.
    NotifyParentCommand(m_hwnd, BN_CLICKED);
}

}  // namespace win::controls
