#include "AfxTestSupport.h"

#include <map>

#include "platform/win/Testing.h"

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

std::map<UINT_PTR, std::function<void()>>& steps() {
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto it = steps().find(id);
    if (it == steps().end()) return;
    std::function<void()> step = std::move(it->second);
    steps().erase(it);
    step();
}

void WatchdogFired(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ADD_FAILURE() << "watchdog: the loop did not end in time";
    while (HWND top = GetTopModalWindow()) {
        EndDialog(top, -2);
        if (GetTopModalWindow() == top) break;
    }
    PostQuitMessage(99);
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
        registered = RegisterClassA(&wc) != 0;
    }
    DWORD style = parent ? (WS_CHILD | WS_VISIBLE) : WS_OVERLAPPEDWINDOW;
    HWND hwnd = CreateWindowExA(0, "AfxTestPlain", "plain", style, 10, 10, 120, 80, parent,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    if (hwnd && !parent) plainWindows().push_back(hwnd);
    return hwnd;
}

void RunSoon(std::function<void()> step, int ms) {
    UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms), RunStep);
    ASSERT_NE(id, 0u) << "SetTimer failed";
    steps()[id] = std::move(step);
}

Watchdog::Watchdog(int ms) { m_timer = SetTimer(nullptr, 0, static_cast<UINT>(ms), WatchdogFired); }

Watchdog::~Watchdog() {
    if (m_timer) KillTimer(nullptr, m_timer);
}

void AfxTest::SetUp() {
    RegisterStandardControls();
    PlainProcMessages().clear();
}

void AfxTest::TearDown() {
    for (HWND hwnd : plainWindows()) {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    plainWindows().clear();
    win::testing::SetMessageBoxObserver(nullptr);
    win::testing::PumpIdle();
    if (IsQuitPending()) ConsumeQuit();
    for (auto& [id, step] : steps()) KillTimer(nullptr, id);
    steps().clear();
    AfxReleaseTemporaryObjects();
}

}  // namespace afx_tests
