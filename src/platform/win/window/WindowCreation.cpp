// Creating and destroying windows.
#include <algorithm>

#include "platform/system/DebugLog.h"
#include "platform/win/Gdi.h"
#include "platform/win/window/AccessibleEvents.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/WindowClasses.h"
#include "platform/win/window/WindowHooks.h"
#include "platform/win/window/WindowState.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

// Serves one creation only: CreateWindowExA clears it as it fires.
WindowCreateHook g_createHook = nullptr;
void* g_createHookContext = nullptr;

// Room for the dialog manager's slots (DWLP_MSGRESULT, DWLP_DLGPROC,
// DWLP_USER) whatever the class asked for.
constexpr std::size_t kMinimumExtraBytes = 3 * sizeof(LONG_PTR);

// A default width replaces the height too, whatever the caller passed for it. A default x centres
// the window on both axes: 480 by 360 on a 1920 by 1080 screen lands at (720, 360). A window
// larger than the screen is held at 0 so that its top left corner stays reachable.
void PlaceTopLevel(int& x, int& y, int& width, int& height) {
    if (width == CW_USEDEFAULT) {
        width = 480;
        height = 360;
    }
    if (x == CW_USEDEFAULT) {
        int screenW = 0;
        int screenH = 0;
        display::CurrentBackend().ScreenSize(&screenW, &screenH);
        x = std::max(0, (screenW - width) / 2);
        y = std::max(0, (screenH - height) / 2);
    }
}

void CreateSurface(WindowRecord& w) {
    w.frame = std::make_unique<TopLevelFrame>();
    ResizeFramebuffer(w);
    w.frame->sink = std::make_unique<TopLevelSink>(w.handle);
    display::SurfaceOptions options;
    options.x = w.rect.left;
    options.y = w.rect.top;
    options.width = w.frame->width;
    options.height = w.frame->height;
    options.title = w.text;
    bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
    options.decorated = caption;
    options.popup = (w.style & WS_POPUP) && !caption;
    options.resizable = (w.style & WS_THICKFRAME) != 0;
    options.minimizable = (w.style & WS_MINIMIZEBOX) != 0 || !w.owner;
    options.taskbarEntry = !(w.exStyle & WS_EX_TOOLWINDOW) && (!w.owner || (w.exStyle & WS_EX_APPWINDOW));
    if (WindowRecord* owner = Find(w.owner); owner && owner->frame) {
        options.transientFor = owner->frame->surface.get();
    }
    w.frame->surface = display::CurrentBackend().CreateSurface(options, w.frame->sink.get());
    if (display::AccessibleTree* tree = w.frame->surface->Accessibility(); tree && Hooks().accessibleSource)
        tree->Attach(Hooks().accessibleSource, reinterpret_cast<display::AccessibleId>(w.handle));
    // Without one the desktop would show its generic picture in the title
    // bar, the task list and the window switcher.
    HICON icon = w.windowClass->info.hIcon;
    if (!icon && Hooks().programIcon) {
        icon = Hooks().programIcon();
    }
    if (const IconImage* image = icon ? GetIconImage(icon, 48, 48) : nullptr) {
        w.frame->surface->SetIcon(reinterpret_cast<const std::uint32_t*>(image->argb), image->width, image->height);
    }
}

// Lists a window before its children. If A holds B and C, and B holds D, the result is A, B, D, C;
// DestroyWindow walks it backwards to free C, D, B, A.
void CollectSubtree(HWND hwnd, std::vector<HWND>& out) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return;
    }
    out.push_back(hwnd);
    for (HWND child : w->children) {
        CollectSubtree(child, out);
    }
}

// The parent hears WM_DESTROY before its children, while they still exist. Its record is looked up
// only after the message, since the handler may change it, and the child list is copied because
// the children's handlers may alter it during the walk.
void SendDestroy(HWND hwnd) {
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    WindowRecord* w = Find(hwnd);
    std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children) {
        SendDestroy(child);
    }
}

// The reverse of SendDestroy: children are told first, so WM_NCDESTROY reaches a window after
// everything below it has had its own.
void SendNcDestroy(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children) {
        SendNcDestroy(child);
    }
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
}

// Messages, state and input must let go of the handle, and the parent or the top-level list must
// drop it, before Release ends the record that this function still reads.
void FreeWindow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return;
    }
    PurgeMessagesFor(hwnd);
    ForgetWindowInState(hwnd);
    ForgetWindowInInput(hwnd);
    if (w->IsChild()) {
        if (WindowRecord* parent = Find(w->parent)) {
            std::erase(parent->children, hwnd);
        }
    } else {
        RemoveTopLevel(hwnd);
    }
    Release(hwnd);
}

}  // namespace
}  // namespace win::core

using namespace win::core;

void SetNextWindowCreateHook(WindowCreateHook hook, void* context) {
    g_createHook = hook;
    g_createHookContext = context;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    auto windowClass = FindClass(className);
    if (!windowClass) {
        sys::DebugLogF("win", "CreateWindowExA: no class %s", IS_INTRESOURCE(className) ? "(atom)" : className);
        return nullptr;
    }
    WindowRecord* parentRecord = Find(parent);
    if ((parent && !parentRecord) || ((style & WS_CHILD) && !parentRecord)) {
        return nullptr;
    }
    EnsureMessageSource();
    bool child = (style & WS_CHILD) != 0;
    if (!child) {
        PlaceTopLevel(x, y, width, height);
    } else {
        x = x == CW_USEDEFAULT ? 0 : x;
        y = y == CW_USEDEFAULT ? 0 : y;
        width = width == CW_USEDEFAULT ? 0 : width;
        height = height == CW_USEDEFAULT ? 0 : height;
    }

    WindowRecord& w = Allocate();
    HWND hwnd = w.handle;
    w.windowClass = windowClass;
    w.proc = windowClass->info.lpfnWndProc;
    // A top-level becomes visible through ShowWindow once it is created.
    w.style = child ? style : (style & ~WS_VISIBLE);
    w.exStyle = exStyle;
    w.instance = instance;
    w.text = windowName ? windowName : "";
    w.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w.extraBytes.assign(std::max<std::size_t>(windowClass->info.cbWndExtra, kMinimumExtraBytes), 0);
    if (child) {
        w.parent = parent;
        w.id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
        parentRecord->children.push_back(hwnd);
    } else {
        w.owner = parent ? RootOf(parent) : nullptr;
        AddTopLevel(hwnd);
        CreateSurface(w);
    }

    if (WindowCreateHook hook = g_createHook) {
        void* context = g_createHookContext;
        g_createHook = nullptr;
        g_createHookContext = nullptr;
        hook(hwnd, context);
    }

    CREATESTRUCTA cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Only WM_CREATE can refuse the window: procs that answer WM_NCCREATE
    // with 0 by not passing it on still get their window.
    SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!Find(hwnd) || SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    WindowRecord* created = Find(hwnd);
    if (!created) {
        return nullptr;
    }
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(created->Width()), static_cast<WORD>(created->Height())));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    if (!Find(hwnd)) {
        return nullptr;
    }
    if (child) {
        TellAccessible(hwnd, display::AccessibleChange::Created);
        if (style & WS_VISIBLE) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    } else if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    if (w->destroying) {
        return TRUE;
    }
    if (!w->IsChild()) {
        // Owned windows go first, as on Windows.
        std::vector<HWND> owned;
        for (HWND top : TopLevels()) {
            if (WindowRecord* t = Find(top); t && t->owner == hwnd) {
                owned.push_back(top);
            }
        }
        for (HWND o : owned) {
            DestroyWindow(o);
        }
        w = Find(hwnd);
        if (!w || w->destroying) {
            return TRUE;
        }
    }
    std::vector<HWND> subtree;
    CollectSubtree(hwnd, subtree);
    for (HWND h : subtree) {
        Find(h)->destroying = true;
    }
    if (w->style & WS_VISIBLE) {
        if (w->IsChild()) {
            InvalidateUnderChild(*w);
        } else if (w->frame && w->frame->surface) {
            w->frame->surface->SetVisible(false);
        }
    }
    HandOffStateBeforeDestroy(hwnd, subtree);
    TellAccessibleSubtree(hwnd, display::AccessibleChange::Destroyed);

    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    // Children first, so that a parent's list is never left naming a freed
    // window.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        FreeWindow(*it);
    }
    return TRUE;
}
