// Window rectangles, coordinate mapping, moving and sizing.
#include <algorithm>

#include "platform/win/window/InputRouting.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowTable.h"
#include "platform/win/window/WorkAreaFit.h"

using namespace win::core;
using win::Region;

namespace {

// Where the window's client (0,0) is on the screen.
POINT ScreenOrigin(HWND hwnd) {
    // The offset inside the top-level plus that top-level's place on the screen: (10, 20) in a
    // window at (300, 200) gives (310, 220).
    POINT origin = OriginInTopLevel(hwnd);
    if (WindowRecord* top = RootRecordOf(hwnd)) {
        origin.x += top->rect.left;
        origin.y += top->rect.top;
    }
    return origin;
}

// The desktop stacks top-levels: topmost is its keep-above, which
// HWND_NOTOPMOST takes back; the others only raise.
void ReorderTopLevel(WindowRecord& w, HWND insertAfter) {
    // Without a surface, the WS_EX_TOPMOST bit is still updated below, so a later GWL_EXSTYLE read
    // agrees with the last request.
    display::Surface* surface = w.frame ? w.frame->surface.get() : nullptr;
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        const bool topmost = insertAfter == HWND_TOPMOST;
        w.exStyle = topmost ? (w.exStyle | WS_EX_TOPMOST) : (w.exStyle & ~WS_EX_TOPMOST);
        if (surface) {
            surface->SetKeepAbove(topmost);
        }
    }
    // A hidden window comes on top when it is shown; raising it now would
    // put it on the desktop.
    if (surface && (w.style & WS_VISIBLE) && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)) {
        surface->Raise();
    }
}

void Reorder(WindowRecord& w, HWND insertAfter) {
    // A child whose parent is no longer in the table has no list to be ordered in and takes the
    // top-level path.
    WindowRecord* parent = Find(w.parent);
    if (!w.IsChild() || !parent) {
        ReorderTopLevel(w, insertAfter);
        return;
    }
    auto& list = parent->children;
    // Taken out before the search, so the handle stays in the list just once. Naming the window
    // itself as `insertAfter` then finds nothing and puts it at the bottom.
    std::erase(list, w.handle);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
        list.insert(list.begin(), w.handle);
    } else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST) {
        list.push_back(w.handle);
    } else {
        // The front of the list is the top, so "after" means directly beneath. Moving C after A in
        // A, B, C leaves A, B, then gives A, C, B. A handle that is not a sibling sends the window
        // to the bottom.
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.end() : it + 1, w.handle);
    }
    InvalidateRect(w.handle, nullptr, TRUE);
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    POINT origin = ScreenOrigin(hwnd);
    *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    return TRUE;
}

// The client area is the whole window, with no border or caption taken off, so this has the size
// GetWindowRect reports, moved to (0, 0).
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    if (!Find(hwnd) || !pt) {
        return FALSE;
    }
    POINT origin = ScreenOrigin(hwnd);
    pt->x += origin.x;
    pt->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    if (!Find(hwnd) || !pt) {
        return FALSE;
    }
    POINT origin = ScreenOrigin(hwnd);
    pt->x -= origin.x;
    pt->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    if ((from && !Find(from)) || (to && !Find(to)) || !points) {
        return 0;
    }
    // A null window stands for the screen, whose origin is (0, 0). From an origin of (100, 50) to
    // one of (30, 20), the shift is (70, 30) and the point (5, 5) becomes (75, 35).
    POINT a = from ? ScreenOrigin(from) : POINT{};
    POINT b = to ? ScreenOrigin(to) : POINT{};
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed with x in the low word and y in the high word. A shift of (0, 0) also
    // returns 0, so that result alone does not tell failure from success.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The null `insertAfter` equals HWND_TOP, so without SWP_NOZORDER each move would also raise
    // the window.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    RECT old = w->rect;
    RECT now = old;
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size: (10, 10, 110, 60) moved to (30, 40) becomes (30, 40, 130, 90).
        // The sizing step below measures from this new corner, so the two flags combine freely.
        now = RECT{x, y, x + w->Width(), y + w->Height()};
    }
    if (!(flags & SWP_NOSIZE)) {
        // A negative size counts as zero, which keeps right and bottom from falling before left
        // and top.
        now.right = now.left + std::max(0, cx);
        now.bottom = now.top + std::max(0, cy);
    }
    // A hidden window is fitted when it is shown; one that only changes its
    // place in the stacking stays where the person may have dragged it.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) && (w->style & WS_VISIBLE)) {
        now = FitToWorkArea(*w, now);
    }
    // Compared after fitting, so a request that the work area turns back into the old rectangle
    // causes no repaint and no messages.
    bool moved = now.left != old.left || now.top != old.top;
    bool sized = (now.right - now.left) != (old.right - old.left) || (now.bottom - now.top) != (old.bottom - old.top);
    bool redraw = !(flags & SWP_NOREDRAW) && (w->style & WS_VISIBLE);
    if (moved || sized) {
        if (redraw) {
            // Called while the record still holds the old rectangle, to repaint what the child
            // uncovers. The second call, after the change, covers the new place.
            InvalidateUnderChild(*w);
        }
        w->rect = now;
        if (w->frame) {
            // The framebuffer is resized first because SetGeometry is given the frame's width and
            // height.
            if (sized) {
                ResizeFramebuffer(*w);
            }
            if (w->frame->surface) {
                w->frame->surface->SetGeometry(now.left, now.top, w->frame->width, w->frame->height);
            }
        }
        // A resized framebuffer is drawn again even under SWP_NOREDRAW or while hidden.
        if (redraw || (w->frame && sized)) {
            InvalidateUnderChild(*w);
            InvalidateArea(hwnd, Region(RECT{0, 0, w->Width(), w->Height()}), true, true);
        }
    }
    if (!(flags & SWP_NOZORDER)) {
        Reorder(*w, insertAfter);
    }
    if ((flags & SWP_FRAMECHANGED) && !(flags & SWP_NOREDRAW)) {
        // A style write shows only once the frame is recomputed; ours is the
        // client area, so all of it is drawn again.
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (moved || sized) {
        // Messages go out once the record, surface and stacking are up to date, so a handler that
        // asks for the rectangle gets the new one. Any handler may destroy the window, so the
        // handle is looked up again before each further message; `now` is a local copy and stays
        // valid.
        WINDOWPOS pos{hwnd, insertAfter, now.left, now.top, now.right - now.left, now.bottom - now.top, flags};
        SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        if (moved && Find(hwnd)) {
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.left), static_cast<WORD>(now.top)));
        }
        if (sized && Find(hwnd)) {
            SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(static_cast<WORD>(now.right - now.left), static_cast<WORD>(now.bottom - now.top)));
        }
    }
    if (!Find(hwnd)) {
        return TRUE;
    }
    // Showing wins when both flags are given. ShowWindow does the work, so its messages follow
    // those for the move and size.
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

HWND WindowFromPoint(POINT screenPt) {
    const auto& tops = TopLevels();
    // Walked from the newest top-level to the oldest, so where two overlap the later one is found.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        WindowRecord* t = Find(*it);
        if (!t || !(t->style & WS_VISIBLE) || (t->frame && t->frame->minimized)) {
            continue;
        }
        // Right and bottom are outside: a window from x = 100 to 200 holds 199 but not 200. The
        // first match decides, and older windows beneath it are not tried.
        if (screenPt.x >= t->rect.left && screenPt.x < t->rect.right && screenPt.y >= t->rect.top &&
            screenPt.y < t->rect.bottom) {
            return HitTest(*it, POINT{screenPt.x - t->rect.left, screenPt.y - t->rect.top}, nullptr);
        }
    }
    return nullptr;
}
