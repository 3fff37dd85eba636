// Showing, hiding, minimizing and enabling windows.
#include "platform/win/window/AccessibleEvents.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowState.h"
#include "platform/win/window/WindowTable.h"
#include "platform/win/window/WorkAreaFit.h"

using namespace win::core;
using win::Region;

namespace {

// Packs width into the low word and height into the high word, as WM_SIZE expects: 640 by 480
// gives 0x01E00280.
LPARAM SizeParam(const WindowRecord& w) {
    return MAKELPARAM(static_cast<WORD>(w.Width()), static_cast<WORD>(w.Height()));
}

BOOL Hide(HWND hwnd) {
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    WindowRecord* w = Find(hwnd);
    // The WM_SHOWWINDOW handler may have destroyed the window or hidden it itself; either way
    // nothing is left to do.
    if (!w || !(w->style & WS_VISIBLE)) {
        return TRUE;
    }
    // Cleared before the steps below, so that whatever they ask about visibility already counts
    // this window as hidden.
    w->style &= ~WS_VISIBLE;
    if (w->IsChild()) {
        // The parent's background shows again where the window was.
        InvalidateUnderChild(*w);
        HWND root = RootOf(hwnd);
        // Focus falls back to the top-level only while that is visible itself.
        LetGoOf(hwnd, IsWindowVisible(root) ? root : nullptr);
        return TRUE;
    }
    if (w->frame && w->frame->surface) {
        w->frame->surface->SetVisible(false);
    }
    LetGoOf(hwnd, nullptr);
    // Only the active window passes activation on; hiding an inactive one leaves the active window
    // alone.
    if (GetActiveWindow() == hwnd) {
        SetActiveWindow(NextActiveCandidate(hwnd, {}));
    }
    return TRUE;
}

void Minimize(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->frame || w->frame->minimized) {
        return;
    }
    // A minimized window still counts as visible, so minimizing a hidden one also sets the style
    // bit and shows its surface.
    w->style |= WS_VISIBLE;
    if (w->frame->surface) {
        w->frame->surface->SetVisible(true);
        w->frame->surface->Minimize();
    }
    // Called directly rather than waiting for the desktop's report. If that report comes too,
    // NoteMinimized finds the state unchanged and sends no second WM_SIZE.
    NoteMinimized(hwnd, true);
}

void Restore(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->frame || !w->frame->minimized) {
        return;
    }
    if (w->frame->surface) {
        w->frame->surface->SetVisible(true);
        w->frame->surface->Restore();
        w->frame->surface->Raise();
    }
    NoteMinimized(hwnd, false);
}

}  // namespace

void win::core::NoteMinimized(HWND top, bool minimized) {
    WindowRecord* w = Find(top);
    if (!w || !w->frame || w->frame->minimized == minimized) {
        return;
    }
    // Stored before any message is sent, so a nested call with the same state returns at the check
    // above.
    w->frame->minimized = minimized;
    if (minimized) {
        SendMessageA(top, WM_SIZE, SIZE_MINIMIZED, 0);
        if (GetActiveWindow() == top) {
            SetActiveWindow(NextActiveCandidate(top, {}));
        }
        return;
    }
    SendMessageA(top, WM_SIZE, SIZE_RESTORED, SizeParam(*w));
    // The WM_SIZE handler may have destroyed the window, so the handle is checked again before its
    // pixels are presented.
    if (Find(top)) {
        PresentAll(top);
    }
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmd == SW_HIDE) {
        if (!wasVisible) return FALSE;
        const BOOL hidden = Hide(hwnd);
        TellAccessible(hwnd, display::AccessibleChange::Hidden);
        return hidden;
    }
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
        if (w->IsChild()) {
            return wasVisible;
        }
        Minimize(hwnd);
        return wasVisible;
    }
    if (!wasVisible) {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!w->IsChild()) {
            // SetWindowPos leaves a hidden top-level unfitted, so it is brought inside the work
            // area here, before it appears.
            PlaceInsideWorkArea(hwnd);
        }
        // The message and the placing can both run window procedures, so the record is fetched
        // again before it is written.
        w = Find(hwnd);
        if (!w) {
            return FALSE;
        }
        w->style |= WS_VISIBLE;
        if (w->frame && w->frame->surface) {
            w->frame->surface->SetVisible(true);
        }
        // Nothing of it was painted while it was hidden.
        InvalidateArea(hwnd, Region(RECT{0, 0, w->Width(), w->Height()}), true, true);
        TellAccessible(hwnd, display::AccessibleChange::Shown);
    }
    // SW_SHOW and SW_SHOWNA are not in this list: they leave a minimized window minimized.
    if (w->frame && w->frame->minimized && (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED)) {
        Restore(hwnd);
    }
    w = Find(hwnd);
    if (w && !w->IsChild() && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !(w->style & WS_DISABLED)) {
        SetActiveWindow(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    // Each window up to the top-level must have the bit: a visible button in a hidden panel gives
    // FALSE. A break in the parent chain gives FALSE too.
    while (w) {
        if (!(w->style & WS_VISIBLE)) {
            return FALSE;
        }
        if (!w->IsChild()) {
            return TRUE;
        }
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Already in the wanted state: no message is sent. Enabling an enabled window compares true
    // with true and returns here. The result is the earlier disabled state, so FALSE means it was
    // enabled.
    if ((enable != FALSE) == !wasDisabled) {
        return wasDisabled;
    }
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // As on Windows, a disabled window keeps neither the keyboard nor
        // the mouse.
        LetGoOf(hwnd, nullptr);
    }
    TellAccessible(hwnd, display::AccessibleChange::Enabled);
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Looks at the window's own bit only; a child of a disabled parent still reports enabled.
BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && w->frame && w->frame->minimized;
}

BOOL IsZoomed(HWND) { return FALSE; }
