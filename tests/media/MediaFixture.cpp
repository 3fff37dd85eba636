/*
 * Starts the platform and COM before each test and afterwards checks that no more and no fewer COM
 * objects are alive than before it. The live count is taken once both are up, and compared after
 * the window is gone and the loop has run idle. Window messages reach the static `posted` list
 * through a plain window procedure, which has no test object to write to, so SetUp empties the
 * list. Both waiting methods pump the loop, since nothing is recorded otherwise.
 */
#include "media/MediaFixture.h"

#include <glib.h>

#include <cstdlib>

#include "platform/win/Testing.h"
#include "platform/start/Start.h"
#include "platform/com/Testing.h"

namespace media_test {

std::vector<MediaTest::Posted> MediaTest::posted;

namespace {

constexpr const char* kClassName = "MediaTestNotify";

LRESULT RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) MediaTest::posted.push_back({message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void MediaTest::SetUp() {
    m_scratch.emplace("tonecast-media");
    // The virtual card keeps its mixer in the state folder: not the user's.
    setenv("XDG_STATE_HOME", m_scratch->Path().c_str(), 1);
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    ASSERT_GE(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), 0);
    m_liveAtStart = com::testing::LiveObjectCount();
    posted.clear();
}

void MediaTest::TearDown() {
    com::testing::ClearFaults();
    if (m_window) DestroyWindow(m_window);
    win::testing::PumpIdle();
    EXPECT_EQ(com::testing::LiveObjectCount(), m_liveAtStart) << "a COM object was not released";
    CoUninitialize();
    m_scratch.reset();
}

HWND MediaTest::NotifyWindow() {
    if (m_window) return m_window;
    WNDCLASSA existing;
    // The window class outlives the test that registered it, so later tests in the same process
    // find it here.
    if (!GetClassInfoA(nullptr, kClassName, &existing)) {
        WNDCLASSA wc;
        wc.lpfnWndProc = RecordProc;
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);
    }
    m_window = CreateWindowExA(0, kClassName, "notify", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return m_window;
}

bool MediaTest::WaitForPosted(UINT msg, int timeoutMs) {
    auto seen = [msg] {
        for (const Posted& p : posted)
            if (p.message == msg) return true;
        return false;
    };
    return win::testing::PumpUntil(seen, timeoutMs);
}

bool MediaTest::NextEvent(IMediaEventEx* events, LONG* code, LONG_PTR* p1, LONG_PTR* p2, int timeoutMs) {
    // Events may come without a notify window to wake the loop: look often.
    auto deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
    // The queue is read before the clock, so an event already waiting is returned even with a
    // timeout of 0.
    for (;;) {
        if (events->GetEvent(code, p1, p2, 0) == S_OK) {
            // The values stay in the caller's variables, but any string or object they refer to is
            // released here, so they may only be compared as numbers.
            events->FreeEventParams(*code, *p1, *p2);
            return true;
        }
        if (g_get_monotonic_time() >= deadline) return false;
        win::testing::PumpUntil([] { return false; }, 20);
    }
}

com::Ptr<IGraphBuilder> NewGraph() {
    com::Ptr<IGraphBuilder> graph;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(graph.Out())), S_OK);
    return graph;
}

}  // namespace media_test
