// The one loop: GLib's default main context, which GTK and GStreamer share.
// Modal loops are nested runs of it.
#include <glib.h>

#include <atomic>

#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/WindowTable.h"

namespace {

std::atomic<bool> g_quitPending{false};
std::atomic<int> g_exitCode{0};

}  // namespace

using namespace win::core;

void PostQuitMessage(int exitCode) {
    g_exitCode = exitCode;
    g_quitPending = true;
    WakeLoop();
}

bool IsQuitPending(int* exitCode) {
    if (exitCode) {
        *exitCode = g_exitCode;
    }
    return g_quitPending;
}

void ConsumeQuit() { g_quitPending = false; }

bool RunMessageLoopUntil(const bool* done) {
    NoteGuiThread();
    EnsureMessageSource();
    while (!(done && *done) && !g_quitPending) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // As WM_QUIT does on Windows, the request stays pending so that every
    // loop around this one ends too.
    return done && *done;
}

bool PumpPendingMessages() {
    NoteGuiThread();
    EnsureMessageSource();
    bool ran = false;
    // Bounded, so that a window that keeps invalidating itself cannot hold
    // the caller here for ever.
    for (int i = 0; i < 10000 && g_main_context_iteration(nullptr, FALSE); ++i) {
        ran = true;
    }
    return ran;
}
