/*
 * Keeps all window timers in one shared list, each with an absolute deadline on the monotonic
 * clock. SetTimer adds an entry or restarts the one with the same window and id, then calls
 * WakeLoop so that a wait based on an older deadline is not kept. MsUntilNextTimer turns the
 * nearest deadline into a wait, and TakeDueTimer builds a WM_TIMER message from the most overdue
 * entry that passes the filter. A timer repeats until KillTimer or KillTimersOf removes it.
 */
#include "platform/win/window/Timers.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapseMs = 0;
    TIMERPROC proc = nullptr;
    gint64 dueUs = 0;
};

std::vector<Timer>& TimerList() {
    static std::vector<Timer> timers;
    return timers;
}

UINT_PTR g_nextThreadTimerId = 0x7FFF0000;

// A null filter accepts every timer; otherwise the timer's window must be the filter window or lie
// below it.
bool Matches(const Timer& t, HWND filter) { return !filter || t.hwnd == filter || IsChild(filter, t.hwnd); }

}  // namespace

bool TakeDueTimer(MSG* msg, HWND filter, bool remove) {
    gint64 now = g_get_monotonic_time();
    auto& timers = TimerList();
    auto due = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        // The strict comparison lets the earlier list entry win when two deadlines are equal.
        if (it->dueUs <= now && Matches(*it, filter) && (due == timers.end() || it->dueUs < due->dueUs)) {
            due = it;
        }
    }
    if (due == timers.end()) {
        return false;
    }
    msg->hwnd = due->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = due->id;
    msg->lParam = reinterpret_cast<LPARAM>(due->proc);
    msg->time = static_cast<DWORD>(now / 1000);
    // Without remove the deadline stays as it is, so the same tick is reported again by the next
    // call.
    if (remove) {
        // As Windows does, the next tick counts from now: the intervals that
        // passed while the loop was busy give this one tick only.
        due->dueUs = now + gint64{due->elapseMs} * 1000;
    }
    return true;
}

int MsUntilNextTimer() {
    auto& timers = TimerList();
    if (timers.empty()) {
        return -1;
    }
    gint64 next = timers.front().dueUs;
    for (const Timer& t : timers) {
        next = std::min(next, t.dueUs);
    }
    gint64 waitUs = next - g_get_monotonic_time();
    if (waitUs <= 0) {
        return 0;
    }
    // Rounds up: 1500 us gives 2 ms. Rounding down to 1 ms would end the wait before the tick is
    // due.
    return static_cast<int>((waitUs + 999) / 1000);
}

void KillTimersOf(HWND hwnd) {
    auto& timers = TimerList();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

}  // namespace win::core

using namespace win::core;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) {
        return 0;
    }
    NoteGuiThread();
    EnsureMessageSource();
    // The caller's id is ignored for a timer without a window; the returned one is what KillTimer
    // needs.
    if (!hwnd) {
        id = g_nextThreadTimerId++;
    }
    // As Windows does, very short intervals are raised to about 10 ms.
    elapseMs = std::max<UINT>(elapseMs, 10);
    gint64 due = g_get_monotonic_time() + gint64{elapseMs} * 1000;
    auto& timers = TimerList();
    for (Timer& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapseMs = elapseMs;
            t.proc = proc;
            t.dueUs = due;  // replacing a timer restarts it
            WakeLoop();
            return hwnd ? id : t.id;
        }
    }
    timers.push_back(Timer{hwnd, id, elapseMs, proc, due});
    WakeLoop();
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = TimerList();
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) {
        return FALSE;
    }
    timers.erase(it);
    return TRUE;
}
