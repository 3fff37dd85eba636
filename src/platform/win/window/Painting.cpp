#include "platform/win/window/Painting.h"

#include <glib.h>

#include <algorithm>

#include "platform/win/Gdi.h"
#include "platform/win/gdi/DeviceContextTarget.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

RECT ClientRectOf(const WindowRecord& w) { return RECT{0, 0, w.Width(), w.Height()}; }

// Depth first, testing a window before its children, so that a parent's paint does not land on top
// of children already painted. A hidden window ends the search of its whole subtree.
HWND FirstInTree(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) {
        return nullptr;
    }
    if (!w->update.empty()) {
        return hwnd;
    }
    for (HWND child : w->children) {
        if (HWND found = FirstInTree(child)) {
            return found;
        }
    }
    return nullptr;
}

// Rows are not padded, so the stride equals the width in pixels. The pointer comes from f.pixels,
// whose storage ResizeFramebuffer may replace.
gdi::PixelTarget TargetOfTopLevel(WindowRecord& top) {
    TopLevelFrame& f = *top.frame;
    return gdi::PixelTarget{f.pixels.data(), f.width, f.height, f.width};
}

HDC CreateDCFor(HWND hwnd, const Region& visible) {
    WindowRecord* top = RootRecordOf(hwnd);
    if (!top || !top->frame) {
        return nullptr;
    }
    return gdi::CreateWindowDC(TargetOfTopLevel(*top), OriginInTopLevel(hwnd), visible, hwnd);
}

// Goes through DispatchFromLoop instead of SendMessageA, so that the handling of a proc that
// leaves its update region untouched applies here as well.
void PaintNow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !NeedsPaint(*w)) {
        return;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_PAINT;
    DispatchFromLoop(msg);
}

}  // namespace

bool NeedsPaint(const WindowRecord& w) { return !w.update.empty() && IsWindowVisible(w.handle); }

HWND FirstWindowNeedingPaint(HWND filter) {
    if (filter) {
        return FirstInTree(filter);
    }
    for (HWND top : TopLevels()) {
        if (HWND found = FirstInTree(top)) {
            return found;
        }
    }
    return nullptr;
}

// Adds up the offsets of child windows and stops at the top-level, whose own position is not part
// of the framebuffer. A button at (10, 20) in a panel at (5, 30) gives (15, 50).
POINT OriginInTopLevel(HWND hwnd) {
    POINT origin;
    for (WindowRecord* w = Find(hwnd); w && w->IsChild(); w = Find(w->parent)) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

Region VisibleArea(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !IsWindowVisible(hwnd)) {
        return Region{};
    }
    POINT origin = OriginInTopLevel(hwnd);
    RECT own = ClientRectOf(*w);
    OffsetRect(&own, origin.x, origin.y);
    Region visible(own);
    HWND ancestor = w->IsChild() ? w->parent : nullptr;
    while (WindowRecord* a = Find(ancestor)) {
        POINT ao = OriginInTopLevel(ancestor);
        RECT client = ClientRectOf(*a);
        OffsetRect(&client, ao.x, ao.y);
        // Cuts off what sticks out of the ancestor: a child 100 wide at x = 150 in a parent 200
        // wide keeps only x 150 to 200.
        visible.Intersect(client);
        ancestor = a->IsChild() ? a->parent : nullptr;
    }
    // With this style the window must not draw over its visible children. Their rectangles are
    // relative to this window, so they are shifted by its origin before being subtracted.
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND child : w->children) {
            WindowRecord* c = Find(child);
            if (c && (c->style & WS_VISIBLE)) {
                RECT r = c->rect;
                OffsetRect(&r, origin.x, origin.y);
                visible.Subtract(r);
            }
        }
    }
    return visible;
}

void InvalidateArea(HWND hwnd, const Region& area, bool erase, bool allChildren, bool noChildren) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return;
    }
    Region clipped = area;
    clipped.Intersect(ClientRectOf(*w));
    if (clipped.empty()) {
        return;
    }
    w->update.Unite(clipped);
    // An erase request is kept until BeginPaint or a full validation, even if later invalidations
    // do not ask for one.
    w->erasePending = w->erasePending || erase;
    WakeLoop();
    // `noChildren` wins over `allChildren`. A parent that clips its children cannot paint over
    // them, so they need no repaint on its account.
    if (noChildren || ((w->style & WS_CLIPCHILDREN) && !allChildren)) {
        return;
    }
    // The parent's paint covers the children beneath the area, so they must
    // paint again on top of it.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        WindowRecord* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE) || !clipped.Intersects(c->rect)) {
            continue;
        }
        Region inChild = clipped;
        // Moves the area into the child's coordinates. An area from (40, 40) to (100, 100) over a
        // child at (50, 60) becomes (-10, -20) to (50, 40), and the recursive call cuts off the
        // negative part.
        inChild.Offset(-c->rect.left, -c->rect.top);
        InvalidateArea(child, inChild, erase, allChildren);
    }
}

// Asks for an erase because the parent's background must show where the child was. It reads the
// child's current rectangle, so the old place is covered only if this runs before a move.
void InvalidateUnderChild(WindowRecord& child) {
    if (child.IsChild()) {
        InvalidateArea(child.parent, Region(child.rect), true, false);
    }
}

// `dirty` is in framebuffer coordinates and is clipped to the frame. When the window is hidden,
// minimized or without a surface, nothing is shown, but the pixels stay in the framebuffer.
void Present(HWND top, const RECT& dirty) {
    WindowRecord* t = Find(top);
    if (!t || !t->frame || !t->frame->surface || t->frame->minimized || !(t->style & WS_VISIBLE)) {
        return;
    }
    TopLevelFrame& f = *t->frame;
    RECT r = IntersectRects(dirty, RECT{0, 0, f.width, f.height});
    if (IsEmptyRect(r)) {
        return;
    }
    f.surface->Present(f.pixels.data(), f.width, f.height, f.width, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void PresentAll(HWND top) {
    if (WindowRecord* t = Find(top); t && t->frame) {
        Present(top, RECT{0, 0, t->frame->width, t->frame->height});
    }
}

// Requires a frame. The size is at least 1 by 1, so the buffer has storage even for an empty
// window. An unchanged size keeps the pixels; a new one zeroes them all, so the contents must be
// painted again.
void ResizeFramebuffer(WindowRecord& top) {
    TopLevelFrame& f = *top.frame;
    int width = std::max(1, top.Width());
    int height = std::max(1, top.Height());
    if (width == f.width && height == f.height && !f.pixels.empty()) {
        return;
    }
    f.width = width;
    f.height = height;
    f.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
}

}  // namespace win::core

using namespace win::core;
using win::Region;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    InvalidateArea(hwnd, Region(rect ? *rect : RECT{0, 0, w->Width(), w->Height()}), erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    if (rect) {
        w->update.Subtract(*rect);
    } else {
        w->update.Clear();
    }
    // A partial validation keeps the erase request for the area that is left.
    if (w->update.empty()) {
        w->erasePending = false;
    }
    return TRUE;
}

// `region` takes precedence over `rect`, and with neither the whole client area is meant.
// Invalidation comes before the immediate update, so that one call can mark an area and paint it.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    RECT area{0, 0, w->Width(), w->Height()};
    if (region) {
        GetRgnBox(region, &area);
    } else if (rect) {
        area = *rect;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateArea(hwnd, Region(area), (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0,
                       (flags & RDW_NOCHILDREN) != 0);
    }
    if (flags & RDW_VALIDATE) {
        ValidateRect(hwnd, &area);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hwnd);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Find(hwnd)) {
        return FALSE;
    }
    PaintNow(hwnd);
    // Looked up again because painting may have destroyed the window. The child list is copied,
    // since the children's window procs may change it during the walk.
    WindowRecord* w = Find(hwnd);
    std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children) {
        UpdateWindow(child);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    if (rect) {
        *rect = w->update.empty() ? RECT{} : w->update.Bounds();
    }
    return !w->update.empty();
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRecord* w = Find(hwnd);
    if (!w || !ps) {
        return nullptr;
    }
    POINT origin = OriginInTopLevel(hwnd);
    Region visible = VisibleArea(hwnd);
    Region update = w->update;
    update.Offset(origin.x, origin.y);
    visible.Intersect(update);
    bool erase = w->erasePending;
    ps->rcPaint = w->update.empty() ? RECT{} : w->update.Bounds();
    // Emptied before any drawing, so that an invalidation made while painting starts a new region
    // and leads to another WM_PAINT. The clip, rcPaint and the erase flag are taken from the
    // record first.
    w->update.Clear();
    w->erasePending = false;
    ps->fErase = FALSE;
    ps->hdc = CreateDCFor(hwnd, visible);
    if (ps->hdc && erase) {
        // fErase tells the painter that the background still needs drawing.
        ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
    }
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) {
        return FALSE;
    }
    // The bounds must be read before DeleteDC destroys the context that holds them.
    RECT dirty = win::gdi::DirtyBounds(ps->hdc);
    DeleteDC(ps->hdc);
    Present(RootOf(hwnd), dirty);
    return TRUE;
}

// For a window, the clip is its whole visible area, not the update region, and nothing is
// validated. The drawing reaches the surface when ReleaseDC presents it.
HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        return CreateCompatibleDC(nullptr);
    }
    if (!Find(hwnd)) {
        return nullptr;
    }
    return CreateDCFor(hwnd, VisibleArea(hwnd));
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc) {
        return 0;
    }
    // The owner and the bounds are read while the DC still exists. A DC without an owner window is
    // deleted and nothing is presented.
    HWND owner = win::gdi::OwnerOfDC(dc);
    RECT dirty = owner ? win::gdi::DirtyBounds(dc) : RECT{};
    DeleteDC(dc);
    if (owner) {
        Present(RootOf(owner), dirty);
    }
    return 1;
}
