/*
 * Turns display events into window messages and keeps the key and pointer state they imply.
 * CookInput takes one event, updates that state, finds the target and appends zero or more
 * messages to `out`. On the way it sends some messages directly, such as WM_NCHITTEST,
 * WM_MOUSEACTIVATE and WM_SETCURSOR, so window procedures run in the middle of it and handles have
 * to be looked up again afterwards. The state moves on when an event is cooked, not when it
 * arrives, so it matches the messages a program has been given.
 */
#include "platform/win/window/InputRouting.h"

#include <glib.h>

#include <array>

#include "platform/win/window/Composition.h"
#include "platform/win/window/DropRouting.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowState.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

// Indexed by virtual key code. Mouse buttons have such codes too, so they share the table with the
// keyboard.
std::array<bool, 256> g_keyDown{};
HWND g_pointerTop = nullptr;
POINT g_pointerScreen;
HWND g_underPointer = nullptr;
// The window waiting for a WM_MOUSELEAVE, or null.
HWND g_trackedLeave = nullptr;

void SetKey(unsigned vk, bool down) {
    if (vk < g_keyDown.size()) {
        g_keyDown[vk] = down;
    }
}

// Takes Shift, Control and Alt from the event itself, so a release that never arrived as a key
// event is put right by the next key or mouse event.
void NoteModifiers(unsigned modifiers) {
    SetKey(VK_SHIFT, (modifiers & display::ModShift) != 0);
    SetKey(VK_CONTROL, (modifiers & display::ModControl) != 0);
    SetKey(VK_MENU, (modifiers & display::ModAlt) != 0);
}

// CookMouse records the button before it calls this, so a button-down message includes its own
// button and a button-up message does not.
WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    if (g_keyDown[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (g_keyDown[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (g_keyDown[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (g_keyDown[VK_SHIFT]) flags |= MK_SHIFT;
    if (g_keyDown[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

unsigned ButtonKey(int button) {
    switch (button) {
    case 2:
        return VK_MBUTTON;
    case 3:
        return VK_RBUTTON;
    default:
        return VK_LBUTTON;
    }
}

// Relies on the numbering of the messages: WM_LBUTTONDOWN is 0x0201, up is one more and
// double-click two more, and the other buttons follow the same pattern. The middle button never
// reports a double-click.
UINT ButtonMessage(int button, bool down, bool doubleClick) {
    UINT base = button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    if (!down) {
        return base + 1;
    }
    return doubleClick && button != 2 ? base + 2 : base;
}

// Each coordinate keeps its low 16 bits: -5 becomes 0xFFFB, which GET_X_LPARAM reads back as -5.
LPARAM PointParam(POINT pt) { return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }

// `pt` is relative to `hwnd` and changes at each level, while `screen` stays the same. `ownHit` is
// what `hwnd` has already answered, so no window is asked twice; it becomes the result when no
// child takes the point.
HWND HitTestIn(HWND hwnd, POINT pt, POINT screen, LRESULT ownHit, LRESULT* hitCode) {
    WindowRecord* w = Find(hwnd);
    // A copy, because a WM_NCHITTEST handler may add or remove children during the walk. The first
    // child in the list that takes the point wins.
    std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children) {
        WindowRecord* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE) || pt.x < c->rect.left || pt.x >= c->rect.right || pt.y < c->rect.top ||
            pt.y >= c->rect.bottom) {
            continue;
        }
        // Worked out before the child is asked, while `c` is still valid. For a child at left 30,
        // top 20, the point (50, 25) becomes (20, 5).
        POINT inner{pt.x - c->rect.left, pt.y - c->rect.top};
        if (c->style & WS_DISABLED) {
            // As on Windows, a disabled window takes the input (which is then
            // dropped) rather than passing it to the window below.
            *hitCode = HTCLIENT;
            return child;
        }
        LRESULT hit = SendMessageA(child, WM_NCHITTEST, 0, PointParam(screen));
        // A transparent child, or one that vanished while answering, leaves the point to the next
        // sibling and finally to the parent.
        if (hit == HTTRANSPARENT || !Find(child)) {
            continue;
        }
        return HitTestIn(child, inner, screen, hit, hitCode);
    }
    *hitCode = ownHit;
    return hwnd;
}

void UpdateLeaveTracking(HWND under) {
    g_underPointer = under;
    // Posts once and empties the slot, so further moves outside the window repeat nothing.
    if (g_trackedLeave && g_trackedLeave != under) {
        PostMessageA(g_trackedLeave, WM_MOUSELEAVE, 0, 0);
        g_trackedLeave = nullptr;
    }
}

// The desktop gave `top` the keyboard. A disabled window is the owner of a
// modal dialog: as on Windows, the dialog becomes active instead.
HWND WindowToActivateFor(HWND top) {
    WindowRecord* t = Find(top);
    if (!t || !(t->style & WS_VISIBLE)) {
        return nullptr;
    }
    if (!(t->style & WS_DISABLED)) {
        return top;
    }
    // Looks from the end of the list for a visible, enabled window owned by `top`. Without one the
    // result is null, and the caller leaves the active window as it is.
    const auto& tops = TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        WindowRecord* w = Find(*it);
        if (w && w->owner == top && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) {
            return *it;
        }
    }
    return nullptr;
}

// The focus decides even when the display delivered the key to another top-level window; the
// receiving window is the last resort.
HWND KeyboardTarget(HWND top) {
    if (HWND focus = GetFocus()) {
        return focus;
    }
    if (HWND active = GetActiveWindow()) {
        return active;
    }
    return top;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Time and pointer position are those of the moment of cooking, which can be later than the
    // event itself.
    m.time = GetTickCount();
    m.pt = g_pointerScreen;
    return m;
}

// Decodes one UTF-8 sequence; malformed bytes come out as themselves.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the string yields its lead byte alone and advances by one,
    // so the caller's loop still ends.
    if (extra && i + extra >= s.size()) {
        ++i;
        return lead;
    }
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k <= extra; ++k) {
        // Each following byte adds six bits: for C3 A9 the lead gives 3, then 3 * 64 + 0x29 =
        // 0xE9, and `i` moves on by two. `i` must lie inside the string on entry.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void CookMouse(HWND top, const display::InputEvent& e, std::deque<MSG>& out) {
    WindowRecord* t = Find(top);
    if (!t) {
        return;
    }
    // The event is relative to the window: with the window at (100, 50), the event point (10, 5)
    // is (110, 55) on the screen.
    POINT screen{t->rect.left + e.x, t->rect.top + e.y};
    g_pointerTop = top;
    g_pointerScreen = screen;
    NoteMessageInfo(screen);
    if (e.kind == display::InputEvent::Kind::MouseDown) {
        SetKey(ButtonKey(e.button), true);
    } else if (e.kind == display::InputEvent::Kind::MouseUp) {
        SetKey(ButtonKey(e.button), false);
    }

    LRESULT hit = HTCLIENT;
    // Done even during a capture, because leave tracking and WindowUnderPointer need the window
    // that is really under the pointer.
    HWND under = HitTest(top, POINT{e.x, e.y}, &hit);
    if (!Find(top)) {
        return;
    }
    UpdateLeaveTracking(under);

    if (e.kind == display::InputEvent::Kind::MouseWheel) {
        // The wheel follows the focus and ignores the capture. Its lParam holds screen
        // coordinates, whereas the other mouse messages made here carry client coordinates.
        HWND target = GetFocus() ? GetFocus() : under;
        if (target && IsWindowEnabled(target)) {
            out.push_back(MakeMessage(target, WM_MOUSEWHEEL,
                                      MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(e.wheelDelta)),
                                      PointParam(screen)));
        }
        return;
    }

    // A capturing window gets the input as it is: no test for disabled windows, no activation and
    // no WM_SETCURSOR.
    HWND target = GetCapture();
    if (!target) {
        // Input to a disabled window is dropped here, in one place; a
        // dialog's owner is disabled while the dialog runs, and clicks on it
        // sound no bell.
        if (!under || !IsWindowEnabled(top) || !IsWindowEnabled(under)) {
            return;
        }
        target = under;
        bool down = e.kind == display::InputEvent::Kind::MouseDown;
        UINT mouseMessage = down ? ButtonMessage(e.button, true, false) : WM_MOUSEMOVE;
        if (down && GetActiveWindow() != top) {
            LRESULT how = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                       MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
            // Answer 1 activates and lets the click through, 2 activates and drops it, 4 only
            // drops it, and other answers let it through without activation.
            if (how == MA_ACTIVATE || how == 2 /* and eat */) {
                SetActiveWindow(top);
            }
            if (how == 2 || how == 4 /* eat */) {
                return;
            }
        }
        if (e.kind != display::InputEvent::Kind::MouseUp && Find(target)) {
            SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
        }
        // Activation and the cursor message have run window procedures, so the target may be gone.
        if (!Find(target)) {
            return;
        }
    }

    POINT client = screen;
    ScreenToClient(target, &client);
    UINT message = WM_MOUSEMOVE;
    if (e.kind != display::InputEvent::Kind::MouseMove) {
        WindowRecord* tw = Find(target);
        // Needs a count of exactly two and a class that asked for double-clicks. Other classes,
        // and a third quick click, get an ordinary button-down.
        bool dbl = e.clickCount == 2 && tw && (tw->windowClass->info.style & CS_DBLCLKS);
        message = ButtonMessage(e.button, e.kind == display::InputEvent::Kind::MouseDown, dbl);
    }
    out.push_back(MakeMessage(target, message, MouseKeyFlags(), PointParam(client)));
}

void CookKeys(HWND top, const display::InputEvent& e, std::deque<MSG>& out) {
    using Kind = display::InputEvent::Kind;
    bool alt = (e.modifiers & display::ModAlt) != 0;
    HWND target = KeyboardTarget(top);
    if (!Find(target)) {
        return;
    }
    if (e.kind == Kind::Text) {
        for (std::size_t i = 0; i < e.text.size();) {
            char32_t cp = NextCodePoint(e.text, i);
            // One message per code point, with the whole code point in wParam, even above 0xFFFF.
            out.push_back(MakeMessage(target, alt ? WM_SYSCHAR : WM_CHAR, cp, 1));
        }
        return;
    }
    bool down = e.kind == Kind::KeyDown;
    SetKey(e.key, down);
    // For the Alt key itself the key's own direction counts, not the event's modifiers: pressing
    // it gives WM_SYSKEYDOWN, and releasing it alone gives WM_KEYUP.
    if (e.key == VK_MENU) {
        alt = down;
    }
    LPARAM lParam = 1;
    if (alt) lParam |= KF_ALTDOWN_LPARAM;
    // Bit 30 says that the key was down before and bit 31 that it is going up. A plain release is
    // therefore 0xC0000001, a first press 1 and a repeat 0x40000001.
    if (e.repeat || !down) lParam |= LPARAM{1} << 30;
    if (!down) lParam |= static_cast<LPARAM>(DWORD{1} << 31);
    // As Windows does, F10 is a system key with or without Alt, so that the
    // controls leave it to DefWindowProc (Shift+F10 opens the system menu).
    bool system = alt || e.key == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(MakeMessage(target, message, e.key, lParam));
    // As Windows does, F1 asks for help whatever the control does with the
    // key itself: the window with the keyboard hears WM_KEYF1 after it.
    if (down && !system && e.key == VK_F1) out.push_back(MakeMessage(target, WM_KEYF1, 0, 0));
}

}  // namespace

// Only queues the event, so no window procedure runs inside the display's callback.
void TopLevelSink::OnInput(const display::InputEvent& event) { PushInput(m_top, event); }

bool TopLevelSink::AcceptsDrop(int x, int y) { return WouldTakeDrop(m_top, POINT{x, y}); }

void CookInput(HWND top, const display::InputEvent& e, std::deque<MSG>& out) {
    using Kind = display::InputEvent::Kind;
    // The kinds listed here leave the recorded Shift, Control and Alt alone.
    if (e.kind != Kind::CloseRequest && e.kind != Kind::Moved && e.kind != Kind::FocusIn && e.kind != Kind::FocusOut &&
        e.kind != Kind::MouseLeave && e.kind != Kind::Minimized && e.kind != Kind::Restored &&
        e.kind != Kind::DropFiles && e.kind != Kind::Preedit) {
        NoteModifiers(e.modifiers);
    }
    switch (e.kind) {
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseWheel:
        CookMouse(top, e, out);
        return;
    case Kind::MouseLeave:
        // A late leave from a window the pointer has already exchanged for another one is ignored,
        // so it cannot undo the newer position.
        if (g_pointerTop == top) {
            UpdateLeaveTracking(nullptr);
            g_pointerTop = nullptr;
        }
        return;
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Text:
        CookKeys(top, e, out);
        return;
    case Kind::CloseRequest:
        // The desktop's close box is the system menu's Close, as on Windows;
        // a disabled window (a dialog's owner) ignores it.
        if (Find(top) && IsWindowEnabled(top)) {
            out.push_back(MakeMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0));
        }
        return;
    case Kind::FocusIn:
        if (HWND activate = WindowToActivateFor(top); activate && GetActiveWindow() != activate) {
            SetActiveWindow(activate);
        }
        return;
    case Kind::FocusOut:
        return;
    case Kind::Moved:
        if (WindowRecord* t = Find(top)) {
            int w = t->Width();
            int h = t->Height();
            // The size stays and the origin moves: a 200 by 100 window moved to (30, 40) gets the
            // right edge 230 and the bottom edge 140. This comes before WM_MOVE so that the
            // handler reads the new place.
            t->rect = RECT{e.x, e.y, e.x + w, e.y + h};
            SendMessageA(top, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)));
        }
        return;
    case Kind::Minimized:
    case Kind::Restored:
        NoteMinimized(top, e.kind == Kind::Minimized);
        return;
    case Kind::Preedit:
        if (HWND target = KeyboardTarget(top); Find(target)) {
            // WM_IME_COMPOSITION carries no text, so the composition is stored before the message
            // is queued.
            NoteComposition(target, e.text, e.cursor);
            out.push_back(MakeMessage(target, WM_IME_COMPOSITION, 0, 0));
        }
        return;
    case Kind::DropFiles:
        CookDrop(top, e, out);
        return;
    }
}

HWND HitTest(HWND top, POINT clientPt, LRESULT* hitCode) {
    LRESULT dummy = HTCLIENT;
    LRESULT* hit = hitCode ? hitCode : &dummy;
    POINT screen = clientPt;
    ClientToScreen(top, &screen);
    // The top-level window is asked before its children, and the search goes on whatever it
    // answers. The answer serves as the hit code if no child takes the point.
    LRESULT ownHit = SendMessageA(top, WM_NCHITTEST, 0, PointParam(screen));
    if (!Find(top)) {
        return nullptr;
    }
    return HitTestIn(top, clientPt, screen, ownHit, hit);
}

HWND PointerTopLevel() { return g_pointerTop; }
POINT PointerScreenPos() { return g_pointerScreen; }
HWND WindowUnderPointer() { return g_underPointer; }

void SetTrackedLeaveWindow(HWND hwnd) { g_trackedLeave = hwnd; }

// Empties the slots without posting WM_MOUSELEAVE, as the window is not to hear anything more.
void ForgetWindowInInput(HWND hwnd) {
    ForgetComposition(hwnd);
    if (g_trackedLeave == hwnd) g_trackedLeave = nullptr;
    if (g_underPointer == hwnd) g_underPointer = nullptr;
    if (g_pointerTop == hwnd) g_pointerTop = nullptr;
}

short KeyStateOf(int vk) {
    if (vk < 0 || vk >= static_cast<int>(g_keyDown.size())) {
        return 0;
    }
    // 0x8000 as a short is negative, so a caller can test for a held key with `< 0`. The toggle
    // bit is never set.
    return g_keyDown[vk] ? static_cast<short>(0x8000) : 0;
}

}  // namespace win::core
