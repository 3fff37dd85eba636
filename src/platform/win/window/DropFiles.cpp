// Each drop is a record in a table of its own, named by a handle that a
// stale or foreign value never matches: a handler that calls DragFinish
// twice, or queries a finished drop, gets nothing back.
#include "platform/win/DropFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/window/DropRouting.h"
#include "platform/win/window/InputRouting.h"
#include "platform/win/window/WindowTable.h"

namespace {

struct DropRecord {
    std::vector<std::string> files;
    POINT point;  // in the client coordinates of the window it went to
    bool inClient = false;
};

// Built on first use. FindDrop hands out pointers into the map; adding other drops does not move
// its nodes, so such a pointer holds until DragFinish erases that entry.
std::map<std::uintptr_t, DropRecord>& Drops() {
    static std::map<std::uintptr_t, DropRecord> drops;
    return drops;
}

// Counted up before use, so the first drop gets 1 and not the value of a null handle.
std::uintptr_t g_lastDrop = 0;

DropRecord* FindDrop(HDROP drop) {
    auto it = Drops().find(reinterpret_cast<std::uintptr_t>(drop));
    return it == Drops().end() ? nullptr : &it->second;
}

// The window under the drop, or its nearest ancestor, that accepts files.
HWND AcceptingWindow(HWND under) {
    for (HWND hwnd = under; hwnd != nullptr;) {
        win::core::WindowRecord* w = win::core::Find(hwnd);
        if (w == nullptr) return nullptr;
        if (w->exStyle & WS_EX_ACCEPTFILES) return hwnd;
        // Only a child passes the question on. A top-level without the flag ends the search, and
        // its owner is not asked.
        hwnd = w->IsChild() ? w->parent : nullptr;
    }
    return nullptr;
}

// The deepest visible window under `point` (in `hwnd`'s client coordinates).
HWND DeepestWindowAt(HWND hwnd, POINT point) {
    // The first visible child whose rectangle holds the point is entered. Child rectangles are
    // relative to their parent, so the point is shifted at each level: 50,40 in a child placed at
    // 30,10 becomes 20,30. No WM_NCHITTEST is sent, so a child that would call itself transparent
    // still counts.
    win::core::WindowRecord* w = win::core::Find(hwnd);
    if (w == nullptr) return nullptr;
    for (HWND child : w->children) {
        win::core::WindowRecord* c = win::core::Find(child);
        if (c != nullptr && (c->style & WS_VISIBLE) && point.x >= c->rect.left && point.x < c->rect.right &&
            point.y >= c->rect.top && point.y < c->rect.bottom)
            return DeepestWindowAt(child, POINT{point.x - c->rect.left, point.y - c->rect.top});
    }
    return hwnd;
}

}  // namespace

namespace win::core {

bool WouldTakeDrop(HWND top, POINT point) {
    WindowRecord* t = Find(top);
    if (t == nullptr || !(t->style & WS_VISIBLE) || !IsWindowEnabled(top)) return false;
    return AcceptingWindow(DeepestWindowAt(top, point)) != nullptr;
}

void CookDrop(HWND top, const display::InputEvent& event, std::deque<MSG>& out) {
    WindowRecord* t = Find(top);
    if (t == nullptr || event.files.empty() || !IsWindowEnabled(top)) return;
    LRESULT hit = HTCLIENT;
    HWND under = HitTest(top, POINT{event.x, event.y}, &hit);
    // HitTest sends messages and gives null if the top-level went away meanwhile; AcceptingWindow
    // then finds no record for it and the drop is left.
    HWND target = AcceptingWindow(under != nullptr ? under : top);
    if (target == nullptr) return;

    // The event is relative to the top-level, while the handler expects the target's own
    // coordinates, so the point goes through the screen. With the top-level at 100,100 and the
    // target 20,20 inside it, an event at 30,40 is 130,140 on the screen and 10,20 in the target.
    POINT screen{event.x, event.y};
    ClientToScreen(top, &screen);
    DropRecord record;
    record.files = event.files;
    record.point = screen;
    ScreenToClient(target, &record.point);
    RECT client{};
    GetClientRect(target, &client);
    record.inClient = record.point.x >= client.left && record.point.x < client.right && record.point.y >= client.top &&
                      record.point.y < client.bottom;
    const std::uintptr_t id = ++g_lastDrop;
    // Stored before the message is queued, since the id in wParam is all that leads the handler to
    // the files.
    Drops().emplace(id, std::move(record));

    MSG msg;
    msg.hwnd = target;
    msg.message = WM_DROPFILES;
    msg.wParam = static_cast<WPARAM>(id);
    msg.time = GetTickCount();
    msg.pt = screen;
    out.push_back(msg);
}

}  // namespace win::core

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    win::core::WindowRecord* w = win::core::Find(hwnd);
    if (w == nullptr) return;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~WS_EX_ACCEPTFILES;
}

// Index 0xFFFFFFFF asks for the number of files, and a null buffer for a name's length without its
// terminator. Otherwise at most size - 1 bytes are copied: "/tmp/a" into a buffer of 5 gives
// "/tmp" and 4.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    const DropRecord* record = FindDrop(drop);
    if (record == nullptr) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(record->files.size());
    if (index >= record->files.size()) return 0;
    const std::string& file = record->files[index];
    if (buffer == nullptr) return static_cast<UINT>(file.size());
    if (size == 0) return 0;
    const std::size_t copied = std::min<std::size_t>(file.size(), size - 1);
    std::memcpy(buffer, file.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    const DropRecord* record = FindDrop(drop);
    if (record == nullptr) return FALSE;
    // Written even when the result is FALSE because the drop fell outside the client area; an
    // unknown handle leaves it untouched.
    if (point != nullptr) *point = record->point;
    return record->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { Drops().erase(reinterpret_cast<std::uintptr_t>(drop)); }
