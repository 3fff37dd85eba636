/*
 * Arms a timer for the object's lifetime. If it fires, it records a failure and releases what
 * holds the thread from the inside out: first the capture, then the modal dialogs, and last the
 * outer loop through a quit message.
 */
#include "support/loop/Watchdog.h"

#include <gtest/gtest.h>

#include "platform/win/Dialog.h"

namespace {

void WatchdogFired(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ADD_FAILURE() << "watchdog: the loop did not end in time";
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    while (HWND top = GetTopModalWindow()) {
        EndDialog(top, -2);
        // An ended dialog stays on top until its loop returns.
        if (GetTopModalWindow() == top) break;
    }
    PostQuitMessage(99);
}

}  // namespace

Watchdog::Watchdog(int ms) { m_timer = SetTimer(nullptr, 0, static_cast<UINT>(ms), WatchdogFired); }

Watchdog::~Watchdog() {
    if (m_timer) KillTimer(nullptr, m_timer);
}
