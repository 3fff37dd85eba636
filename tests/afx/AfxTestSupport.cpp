/*
 * Gives the framework's tests a plain window and the clean-up around each test. PlainProc records
 * each message before it answers or passes it to the default procedure. SetUp empties that record
 * once the platform has started, and TearDown destroys the top-level windows noted in a
 * process-wide list.
 */
#include "AfxTestSupport.h"

#include "platform/win/Testing.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/MessageBoxTesting.h"

namespace afx_tests {

namespace {

std::vector<HWND>& plainWindows() {
    static std::vector<HWND> windows;
    return windows;
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    PlainProcMessages().push_back(msg);
    if (msg == kPlainAnswerMessage) return kPlainAnswer;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

std::vector<UINT>& PlainProcMessages() {
    static std::vector<UINT> messages;
    return messages;
}

HWND CreatePlainWindow(HWND parent, int id) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "AfxTestPlain";
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        // Set by the outcome, so a failed registration is tried again at the next call.
        registered = RegisterClassA(&wc) != 0;
    }
    DWORD style = parent ? (WS_CHILD | WS_VISIBLE) : WS_OVERLAPPEDWINDOW;
    HWND hwnd = CreateWindowExA(0, "AfxTestPlain", "plain", style, 10, 10, 120, 80, parent,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    // Child windows are not noted, since they are destroyed with their parent.
    if (hwnd && !parent) plainWindows().push_back(hwnd);
    return hwnd;
}

void AfxTest::SetUp() {
    std::string failure;
    ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
    PlainProcMessages().clear();
}

void AfxTest::TearDown() {
    for (HWND hwnd : plainWindows()) {
        // A test may have destroyed its window already.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    plainWindows().clear();
    win::testing::SetMessageBoxObserver(nullptr);
    win::testing::PumpIdle();
    // A quit left pending would end the next test's message loop early.
    if (IsQuitPending()) ConsumeQuit();
    DropPendingSteps();
    AfxReleaseTemporaryObjects();
}

}  // namespace afx_tests
