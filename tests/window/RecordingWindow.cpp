/*
 * Gives window tests a window class that records each message its procedure receives and then lets
 * the test answer it or leaves it to the default. The fixture starts the platform, registers the
 * class once, makes windows of it and reads the log back by message or window. Log and handler are
 * globals, because the window procedure has no fixture to reach; SetUp and TearDown clear both, so
 * nothing passes from one test to the next.
 */
#include "window/RecordingWindow.h"

#include <glib.h>

#include <algorithm>

#include "platform/win/window/WindowTable.h"
#include "platform/start/Start.h"

namespace window_test {

Handler g_handler;
std::vector<Received> g_log;

namespace {

constexpr const char* kClassName = "WindowCoreTestRecorder";

}  // namespace

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the handler runs, so a message it answers is in the log too. A handler that
    // sends messages comes back here and may make the log grow, so keep no reference into it
    // across such a call.
    g_log.push_back(Received{hwnd, message, wParam, lParam});
    if (g_handler) {
        // An empty optional means not handled. An answer of 0 is still an answer and keeps
        // DefWindowProcA from running.
        if (auto answer = g_handler(hwnd, message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

namespace {

void RegisterOnce() {
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), kClassName, &existing)) {
        return;
    }
    WNDCLASSA wc;
    // Without this style a double click would arrive as two plain button presses.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

}  // namespace

void RecordingWindowTest::SetUp() {
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    RegisterOnce();
    g_handler = nullptr;
    g_log.clear();
}

// The handler goes first, because it may refer to locals of the test body that has ended, and
// destroying windows still sends messages. Those are logged as well, so the log is cleared last.
// Children are not listed in m_tops; they are destroyed with their parents.
void RecordingWindowTest::TearDown() {
    g_handler = nullptr;
    for (HWND top : m_tops) {
        DestroyWindow(top);
    }
    win::testing::PumpIdle();
    ConsumeQuit();
    g_log.clear();
}

HWND RecordingWindowTest::MakeTop(DWORD style, int width, int height, HWND owner) {
    HWND hwnd = CreateWindowExA(0, kClassName, "test", style, 10, 10, width, height, owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(hwnd, nullptr);
    m_tops.push_back(hwnd);
    return hwnd;
}

// For a child window the menu parameter carries its id, hence the cast from int to HMENU.
HWND RecordingWindowTest::MakeChild(HWND parent, int x, int y, int width, int height, DWORD style, int id) {
    HWND hwnd =
        CreateWindowExA(0, kClassName, "", WS_CHILD | style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

// A null hwnd matches every window. The result is a copy in order of arrival, so it stays valid
// when the log grows or is cleared.
std::vector<Received> RecordingWindowTest::Got(UINT message, HWND hwnd) const {
    std::vector<Received> out;
    std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(out),
                 [&](const Received& r) { return r.message == message && (!hwnd || r.hwnd == hwnd); });
    return out;
}

std::vector<HWND> RecordingWindowTest::WindowsThatGot(UINT message) const {
    std::vector<HWND> out;
    for (const Received& r : Got(message)) {
        out.push_back(r.hwnd);
    }
    return out;
}

// The order is that of arrival, not that of the list, and repeated messages stay repeated; an
// empty list matches nothing.
std::vector<UINT> RecordingWindowTest::MessagesOf(HWND hwnd, std::initializer_list<UINT> ofInterest) const {
    std::vector<UINT> out;
    for (const Received& r : g_log) {
        if ((!hwnd || r.hwnd == hwnd) &&
            std::find(ofInterest.begin(), ofInterest.end(), r.message) != ofInterest.end()) {
            out.push_back(r.message);
        }
    }
    return out;
}

void RecordingWindowTest::ClearLog() { g_log.clear(); }

void RecordingWindowTest::PumpFor(int milliseconds) {
    // The watchdog is the clock here: nothing is awaited but the time.
    win::testing::PumpUntil([] { return false; }, milliseconds);
}

const display::headless::SurfaceState& SurfaceOf(HWND top) {
    win::core::WindowRecord* w = win::core::Find(top);
    // Static, so that the reference returned for a window without a surface stays valid after the
    // call. ADD_FAILURE fails the test but does not stop it, so something must be returned.
    static const display::headless::SurfaceState none;
    if (!w || !w->frame || !w->frame->surface) {
        ADD_FAILURE() << "no surface";
        return none;
    }
    const display::headless::SurfaceState* state = display::headless::StateOf(w->frame->surface.get());
    return state ? *state : none;
}

}  // namespace window_test
