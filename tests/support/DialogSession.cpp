/*
 * Drives a modal dialog from inside its own message loop. DoModal blocks the caller, so a hidden
 * window with a 10 ms timer is created first, and its ticks, dispatched by the modal loop, run the
 * test's callback once and enforce the deadline. Run and the window procedure share one state
 * object on Run's stack through a global pointer, so only one session can be active at a time.
 */
#include "support/DialogSession.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/win/Dialog.h"
#include "platform/win/Testing.h"
#include "platform/afx/CWinApp.h"

namespace {

constexpr const char* kSessionClass = "TonecastTestSession";

struct SessionState {
    DialogSession* session = nullptr;
    CDialog* dialog = nullptr;
    const std::function<void(CDialog&)>* whileShown = nullptr;
    bool acted = false;
    std::chrono::steady_clock::time_point deadline;
};

// Set only while Run is active; when null, SessionProc leaves timer messages to the default
// handling.
SessionState* g_state = nullptr;

LRESULT SessionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || g_state == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    SessionState& s = *g_state;
    HWND dlg = s.dialog->GetSafeHwnd();
    // Checked before the callback branch, so a dialog that stays open after the callback has acted
    // is ended too.
    if (std::chrono::steady_clock::now() > s.deadline) {
        s.session->timedOut = true;
        KillTimer(hwnd, 1);
        HWND top = GetTopModalWindow();
        // A box above the dialog runs a nested loop, which must end before the dialog's DoModal
        // can return. The dialog then ends with -2, unlike the -1 for a failed start.
        if (top != nullptr && top != dlg) EndDialog(top, IDOK);
        if (dlg != nullptr && IsWindow(dlg)) EndDialog(dlg, -2);
        return 0;
    }
    // While another modal window is on top the tick does nothing, and a later one tries again.
    if (!s.acted && dlg != nullptr && IsWindow(dlg) && IsWindowVisible(dlg) && GetTopModalWindow() == dlg) {
        // Set before pumping: messages handled there or in the callback can include another tick,
        // which would run the callback a second time.
        s.acted = true;
        win::testing::PumpIdle();
        (*s.whileShown)(*s.dialog);
    }
    return 0;
}

}  // namespace

int DialogSession::Run(CDialog& dialog, const std::function<void(CDialog&)>& whileShown, int timeoutMs) {
    // As the program does before its first window; the test's home folder
    // and sound server are in place by now.
    std::string failure;
    if (!AfxStartPlatform(&failure)) {
        ADD_FAILURE() << failure;
        return -1;
    }
    // A window class name can be registered only once per process, while Run may be called many
    // times.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &SessionProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kSessionClass;
        RegisterClassA(&wc);
        registered = true;
    }
    SessionState state;
    state.session = this;
    state.dialog = &dialog;
    state.whileShown = &whileShown;
    state.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    g_state = &state;

    int result = 0;
    {
        BoxAnswerer answerer(boxes);
        HWND timerWindow = CreateWindowExA(0, kSessionClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        SetTimer(timerWindow, 1, 10, nullptr);
        result = static_cast<int>(dialog.DoModal());
        DestroyWindow(timerWindow);
    }
    g_state = nullptr;
    // A quit message left over would end the next message loop run on this thread.
    if (IsQuitPending()) ConsumeQuit();
    return result;
}
