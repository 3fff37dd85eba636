// The platform's bring-up. Each test runs in a process of its own, so each
// sees the process as the program does before its first window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Testing.h"
#include "platform/media/DirectShow.h"
#include "platform/start/Start.h"
#include "platform/system/MessagePoster.h"
#include "platform/win/Controls.h"
#include "platform/win/Testing.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

namespace {

std::vector<UINT> g_filtered;

bool RecordingFilter(MSG* msg) {
    if (msg->message >= WM_USER) g_filtered.push_back(msg->message);
    return false;
}

HRESULT MakeGraph() {
    com::Ptr<IGraphBuilder> graph;
    return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(graph.Out()));
}

HWND MakeButton() {
    return CreateWindowExA(0, WC_BUTTON, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class StartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), 0); }
    void TearDown() override { CoUninitialize(); }

    // The built-in card keeps its mixer there: not the user's.
    ScratchFolder m_state{"tonecast-start"};
    ScopedEnv m_stateHome{"XDG_STATE_HOME", m_state.Path()};
};

// Nothing wires itself: no class registers from a static initializer and no
// window creation installs anything. After Start the program's pieces are
// there: the media classes, the standard controls, and the poster through
// which the media graphs reach the program's windows.
TEST_F(StartTest, NothingIsWiredBeforeStartAndEverythingAfterIt) {
    EXPECT_FALSE(platform::Started());
    EXPECT_EQ(REGDB_E_CLASSNOTREG, MakeGraph());
    EXPECT_EQ(nullptr, MakeButton());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "StartTestTarget";
    ASSERT_NE(0, RegisterClassA(&wc));
    HWND target = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, target);
    EXPECT_FALSE(sys::PostWindowMessage(target, WM_USER, 0, 0)) << "a window made no poster";

    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    EXPECT_TRUE(platform::Started());
    EXPECT_EQ(S_OK, MakeGraph());
    HWND button = MakeButton();
    EXPECT_NE(nullptr, button);
    EXPECT_TRUE(sys::PostWindowMessage(target, WM_USER, 0, 0));
    DestroyWindow(button);
    DestroyWindow(target);
}

// Without a display nothing else starts (no card, no classes), and a later
// call, with a display to open, starts everything.
TEST_F(StartTest, WithoutADisplayNothingStartsAndALaterCallTriesAgain) {
    {
        ScopedEnv display("DISPLAY", std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        ScopedEnv choice("TONECAST_DISPLAY", "gtk");
        std::string failure;
        EXPECT_FALSE(platform::Start(&failure));
        EXPECT_FALSE(failure.empty());
        EXPECT_FALSE(platform::Started());
        EXPECT_FALSE(com::IsClassRegistered(CLSID_FilterGraph));
    }
    ScopedEnv choice("TONECAST_DISPLAY", "headless");
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    EXPECT_TRUE(com::IsClassRegistered(CLSID_FilterGraph));
}

// A second Start redoes nothing (a class a test took away stays away) and
// only adds the framework's filter that the first did not install.
TEST_F(StartTest, ASecondStartIsHarmlessAndAddsOnlyTheFrameworksFilter) {
    std::string failure;
    ASSERT_TRUE(platform::Start(&failure)) << failure;
    com::testing::UnregisterClass(CLSID_WavDest);
    ASSERT_TRUE(platform::Start(&failure, &RecordingFilter));
    EXPECT_FALSE(com::IsClassRegistered(CLSID_WavDest)) << "registered again";

    HWND button = MakeButton();
    ASSERT_NE(nullptr, button);
    g_filtered.clear();
    PostMessageA(button, WM_USER + 7, 0, 0);
    win::testing::PumpIdle();
    EXPECT_EQ(std::vector<UINT>{WM_USER + 7}, g_filtered);
    DestroyWindow(button);
    com::testing::RestoreClass(CLSID_WavDest);
}

}  // namespace
