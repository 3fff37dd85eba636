// Walking the window tree: parents, owners, children and siblings.
#include <algorithm>

#include "platform/win/window/WindowTable.h"

using namespace win::core;

namespace {

// The list a window is one of: its parent's children, or the top-levels.
const std::vector<HWND>* SiblingsOf(const WindowRecord& w) {
    // A child whose parent is gone has no siblings list, so callers must allow for null. The
    // pointer refers to the live list, which changes as windows come and go.
    if (w.IsChild()) {
        WindowRecord* parent = Find(w.parent);
        return parent ? &parent->children : nullptr;
    }
    return &TopLevels();
}

// The desktop is not a window of the table; a fixed handle stands for it.
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10));

}  // namespace

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    // For a top-level this is the owner, so a non-null result does not prove that the window is a
    // child.
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    if (flags == GA_PARENT) {
        // This handle has bit 0 clear, so Find refuses it: it can be compared, but the functions
        // here treat it as no window.
        return w->IsChild() ? w->parent : kDesktop;
    }
    return RootOf(hwnd);
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    WindowRecord* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    if (cmd == GW_OWNER) {
        return w->IsChild() ? nullptr : w->owner;
    }
    if (cmd == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front();
    }
    const std::vector<HWND>* siblings = SiblingsOf(*w);
    if (!siblings || siblings->empty()) {
        return nullptr;
    }
    // In a list A, B, C, the next of B is C and the previous is A. The ends give null, and so does
    // a handle that the list does not hold.
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    case GW_HWNDNEXT:
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) {
        return TopLevels().empty() ? nullptr : TopLevels().front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

// Any depth counts: a button in a panel in a dialog is a child of both. The walk stops at a
// top-level, so ownership does not count, and a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    if (!parent) {
        return FALSE;
    }
    WindowRecord* w = Find(hwnd);
    while (w && w->IsChild()) {
        if (w->parent == parent) {
            return TRUE;
        }
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = Find(dialog);
    if (!w) {
        return nullptr;
    }
    // Direct children only, front to back, so with duplicate ids the one on top is returned.
    for (HWND child : w->children) {
        WindowRecord* c = Find(child);
        if (c && c->id == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    // A top-level reports 0 even if GWLP_ID gave it an id.
    return w && w->IsChild() ? w->id : 0;
}
