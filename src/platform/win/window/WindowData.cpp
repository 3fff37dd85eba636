// Per-window data: the long values, extra bytes, properties and text.
#include <cstring>

#include "platform/win/window/WindowTable.h"

using namespace win::core;

namespace {

// Finds the spot in a window's extra bytes that starts at `index`, or null unless a whole LONG_PTR
// fits there. With 16 extra bytes and an 8-byte LONG_PTR, index 8 passes (8 + 8 = 16) and index 9
// is refused. The index need not be aligned, so callers copy through the pointer with memcpy
// rather than read or write it directly.
LONG_PTR* ExtraSlot(WindowRecord& w, int index) {
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w.extraBytes.size()) {
        return nullptr;
    }
    return reinterpret_cast<LONG_PTR*>(w.extraBytes.data() + index);
}

// Windows keeps WS_VISIBLE and WS_DISABLED as state; a style write changes
// everything else and goes through ShowWindow and EnableWindow for those.
// Whether a window is a child is fixed when it is created (a top-level owns
// a framebuffer and a desktop surface, a child paints into its parent's), so
// WS_CHILD keeps its first value.
void ApplyStyle(HWND hwnd, DWORD style) {
    // The result is used unchecked: the caller must pass a live handle, as SetWindowLongPtrA does.
    WindowRecord* w = Find(hwnd);
    DWORD kept = w->style & (WS_VISIBLE | WS_DISABLED);
    w->style = (style & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD)) | kept | (w->style & WS_CHILD);
    // The old WS_DISABLED bit is still in place here, and it must be: EnableWindow compares its
    // argument with that bit and returns early when they agree, so writing the bit above would
    // lose WM_ENABLE and the release of focus and capture.
    if ((style & WS_DISABLED) != (kept & WS_DISABLED)) {
        EnableWindow(hwnd, !(style & WS_DISABLED));
    }
    // EnableWindow sends WM_ENABLE, whose handler may destroy the window, hence the second lookup.
    // SW_SHOWNA shows the window without activating it, since a style write is no request for
    // activation.
    if (Find(hwnd) && (style & WS_VISIBLE) != (kept & WS_VISIBLE)) {
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    }
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        // The named indices are negative and were handled above, so this serves offsets from zero
        // up. A negative index with no case of its own is turned down by ExtraSlot and reads as 0.
        if (LONG_PTR* slot = ExtraSlot(*w, index)) {
            LONG_PTR value;
            std::memcpy(&value, slot, sizeof value);
            return value;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    // Read before the switch, because the write below replaces it. The result is the old value
    // even where the write is ignored, as with a null procedure or a new parent for a child.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        if (value) {
            w->proc = reinterpret_cast<WNDPROC>(value);
        }
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!w->IsChild()) {
            HWND owner = reinterpret_cast<HWND>(value);
            // An owner is always a top-level: a child's handle is raised to its root, and a null
            // or stale handle leaves the window without an owner.
            w->owner = Find(owner) ? RootOf(owner) : nullptr;
        }
        break;
    case GWLP_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        ApplyStyle(hwnd, static_cast<DWORD>(value));
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (LONG_PTR* slot = ExtraSlot(*w, index)) {
            std::memcpy(slot, &value, sizeof value);
        } else {
            return 0;
        }
    }
    return old;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) {
        return FALSE;
    }
    // The text goes through the window procedure, so a control or subclass can handle it its own
    // way, and its answer decides the result. Null text is sent as an empty string, so a handler
    // gets a valid pointer.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    // Terminated first, so the caller can read an empty string when the handle is stale or the
    // procedure writes nothing.
    buffer[0] = '\0';
    if (!Find(hwnd)) {
        return 0;
    }
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!Find(hwnd)) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0) {
            // GetWindowTextA is not reached for a missing item, so the buffer is emptied here to
            // give the same result.
            buffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}
