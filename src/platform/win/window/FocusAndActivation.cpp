/*
 * Keeps the focus, active and capture windows and sends the messages that go with a change.
 * SetFocus and SetActiveWindow work in a pair: focusing activates the root first, and activating
 * takes the focus from a window under another root. The new state is stored before the messages go
 * out, so a procedure that asks sees it. Those procedures can destroy windows or change the state
 * again, which is why handles are looked up and compared anew between sends.
 */
#include <algorithm>

#include "platform/win/window/AccessibleEvents.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowState.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

bool IsSameOrDescendant(HWND ancestor, HWND hwnd) { return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd)); }

bool Usable(HWND top) {
    WindowRecord* t = Find(top);
    return t && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED);
}

}  // namespace

// Prefers the owner of the leaving window, so closing a dialog returns to the window that opened
// it, then walks the top-level list from its end. Null means that no visible, enabled window is
// left.
HWND NextActiveCandidate(HWND leaving, const std::vector<HWND>& excluded) {
    auto allowed = [&](HWND h) {
        return h != leaving && Usable(h) && std::find(excluded.begin(), excluded.end(), h) == excluded.end();
    };
    WindowRecord* w = Find(leaving);
    if (w && allowed(w->owner)) {
        return w->owner;
    }
    const auto& tops = TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (allowed(*it)) {
            return *it;
        }
    }
    return nullptr;
}

void HandOffStateBeforeDestroy(HWND hwnd, const std::vector<HWND>& subtree) {
    auto inSubtree = [&](HWND h) { return h && std::find(subtree.begin(), subtree.end(), h) != subtree.end(); };
    if (inSubtree(g_capture)) {
        ReleaseCapture();
    }
    if (inSubtree(g_active)) {
        // The whole subtree is excluded, so activation cannot land on a window that is about to go
        // as well.
        HWND next = NextActiveCandidate(hwnd, subtree);
        if (next) {
            SetActiveWindow(next);
        } else {
            g_active = nullptr;
        }
    }
    // A change of active window has normally taken the focus away already. A child destroyed
    // inside a window that stays active still has it here, and loses it without WM_KILLFOCUS.
    if (inSubtree(g_focus)) {
        g_focus = nullptr;
    }
}

// Clears the handles without sending anything, so no window procedure runs from here.
void ForgetWindowInState(HWND hwnd) {
    if (g_focus == hwnd) g_focus = nullptr;
    if (g_active == hwnd) g_active = nullptr;
    if (g_capture == hwnd) g_capture = nullptr;
}

// Covers the window and its descendants. A null `fallback` leaves nothing with the focus.
void LetGoOf(HWND hwnd, HWND fallback) {
    if (IsSameOrDescendant(hwnd, g_capture)) {
        ReleaseCapture();
    }
    if (IsSameOrDescendant(hwnd, g_focus)) {
        SetFocus(fallback);
    }
}

}  // namespace win::core

using namespace win::core;

// Returns the window that had the focus. Null covers both a refusal and the case where nothing had
// the focus before, so it does not prove failure; GetFocus tells the two apart.
HWND SetFocus(HWND hwnd) {
    HWND old = g_focus;
    if (hwnd) {
        WindowRecord* w = Find(hwnd);
        if (!w || w->destroying || !IsWindowEnabled(hwnd)) {
            return nullptr;
        }
        if (hwnd == g_focus) {
            return old;
        }
        // As on Windows, focusing a window activates its top-level.
        HWND root = RootOf(hwnd);
        if (root != g_active) {
            SetActiveWindow(root);
            // Activation ran window procedures, and one of them may have destroyed the window
            // being focused.
            if (!Find(hwnd)) {
                return nullptr;
            }
            // Read again because activation moves the focus. Say A in window 1 has it and B in
            // window 2 is wanted: A gets WM_KILLFOCUS during activation, window 2 takes the focus
            // through its default WM_ACTIVATE, and so window 2, not A, is the one to hear
            // WM_KILLFOCUS below.
            old = g_focus;
            if (old == hwnd) {
                return old;
            }
        }
    } else if (!old) {
        return nullptr;
    }
    g_focus = hwnd;
    if (old) TellAccessible(old, display::AccessibleChange::Focused);
    if (hwnd) TellAccessible(hwnd, display::AccessibleChange::Focused);
    if (old && Find(old)) {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // If the WM_KILLFOCUS handler moved the focus elsewhere, that inner call has sent its own
    // WM_SETFOCUS and this one would be false.
    if (hwnd && g_focus == hwnd && Find(hwnd)) {
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() { return g_focus; }

// A child handle stands for its root, and null leaves no window active. A disabled or dying window
// is refused with null before anything changes.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = g_active;
    if (hwnd) {
        hwnd = RootOf(hwnd);
        WindowRecord* w = Find(hwnd);
        if (!w || w->destroying || (w->style & WS_DISABLED)) {
            return nullptr;
        }
    }
    if (hwnd == old) {
        return old;
    }
    g_active = hwnd;
    if (old && Find(old)) {
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    // With a null `hwnd` this holds for a focus window under whichever root, so deactivating also
    // drops the focus.
    if (g_focus && RootOf(g_focus) != hwnd) {
        // The keyboard goes with the active window.
        HWND leaving = g_focus;
        g_focus = nullptr;
        if (Find(leaving)) {
            SendMessageA(leaving, WM_KILLFOCUS, 0, 0);
        }
    }
    // Skipped when a handler above activated another window or destroyed this one.
    if (hwnd && g_active == hwnd && Find(hwnd)) {
        SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    }
    return Find(old) ? old : nullptr;
}

HWND GetActiveWindow() { return g_active; }

BOOL SetForegroundWindow(HWND hwnd) {
    WindowRecord* top = RootRecordOf(hwnd);
    if (!top) {
        return FALSE;
    }
    // A hidden window stays off the desktop whatever it is told; the program
    // still comes forward, by the nearest of its owners that shows, else by
    // the window that is active now.
    WindowRecord* shown = top;
    while (shown && !(shown->style & WS_VISIBLE)) {
        shown = Find(shown->owner);
    }
    if (!shown) {
        shown = Find(g_active);
        if (shown && !(shown->style & WS_VISIBLE)) {
            shown = nullptr;
        }
    }
    if (shown && shown->frame && shown->frame->surface) {
        // What is raised and what is activated can differ: a visible owner comes forward here,
        // while the activation below still goes to the window asked for.
        shown->frame->surface->Raise();
    }
    // SetActiveWindow also returns null when no window was active before, so the second test is
    // what recognises that success.
    return SetActiveWindow(top->handle) != nullptr || g_active == top->handle;
}

HWND SetCapture(HWND hwnd) {
    HWND old = g_capture;
    // An unknown handle, null included, leaves the capture as it is; ReleaseCapture is the way to
    // end it.
    if (!Find(hwnd) || hwnd == old) {
        return old;
    }
    g_capture = hwnd;
    if (old && Find(old)) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

BOOL ReleaseCapture() {
    HWND old = g_capture;
    // Cleared before the message goes out, so a handler that calls GetCapture or ReleaseCapture
    // finds no capture and sends nothing further.
    g_capture = nullptr;
    if (old && Find(old)) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return g_capture; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme) {
        return FALSE;
    }
    if (tme->dwFlags & TME_CANCEL) {
        SetTrackedLeaveWindow(nullptr);
        return TRUE;
    }
    // A request without TME_LEAVE is accepted and does nothing. With TME_LEAVE, an unknown window
    // is a failure.
    if (!(tme->dwFlags & TME_LEAVE) || !Find(tme->hwndTrack)) {
        return tme->dwFlags & TME_LEAVE ? FALSE : TRUE;
    }
    if (WindowUnderPointer() != tme->hwndTrack) {
        // As on Windows, a window the pointer is not over hears at once.
        PostMessageA(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // There is one slot, so a later request replaces an earlier one. It is emptied once
    // WM_MOUSELEAVE has been posted, and the window has to ask again to hear of the next leave.
    SetTrackedLeaveWindow(tme->hwndTrack);
    return TRUE;
}
