// The pointer's shape, shown on the surface of the top-level under it.
#include "platform/win/Gdi.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/WindowHooks.h"
#include "platform/win/window/WindowTable.h"

using namespace win::core;

namespace {

HCURSOR g_cursor = nullptr;

void ShowCursorOn(HWND top, HCURSOR cursor) {
    WindowRecord* t = Find(top);
    if (!t || !t->frame || !t->frame->surface) {
        return;
    }
    TopLevelFrame& f = *t->frame;
    // The surface is called only when the shape changes. cursorShown tells a frame that has had no
    // cursor yet from one whose last cursor was null, so a first null still reaches the surface as
    // "none".
    if (f.cursorShown && f.shownCursor == cursor) {
        return;
    }
    display::CursorImage image;
    // A theme name from the hook wins over the handle's own pixels, and a handle that has neither
    // falls back to "default".
    if (!cursor) {
        image.themeName = "none";
    } else if (const char* theme = Hooks().cursorThemeName ? Hooks().cursorThemeName(cursor) : nullptr) {
        image.themeName = theme;
    } else if (const IconImage* pixels = GetIconImage(cursor, 32, 32)) {
        SIZE size;
        POINT hot;
        GetIconSize(cursor, &size, &hot);
        image.width = pixels->width;
        image.height = pixels->height;
        image.argb = reinterpret_cast<const std::uint32_t*>(pixels->argb);
        image.hotX = hot.x;
        image.hotY = hot.y;
    } else {
        image.themeName = "default";
    }
    f.surface->SetCursor(image);
    f.shownCursor = cursor;
    f.cursorShown = true;
}

}  // namespace

// With no top-level under the pointer no surface is touched, but the handle is still stored and
// comes back from the next call.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    if (HWND top = PointerTopLevel()) {
        ShowCursorOn(top, cursor);
    }
    return old;
}

HCURSOR GetCursor() { return g_cursor; }

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) {
        return FALSE;
    }
    *pt = PointerTopLevel() ? PointerScreenPos() : POINT{};
    return TRUE;
}
