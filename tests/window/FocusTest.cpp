// Focus, activation, enabling and showing.
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using FocusTest = RecordingWindowTest;

TEST_F(FocusTest, FocusMovesWithKillThenSetAndRefusesDisabledWindows) {
    HWND top = MakeTop();
    HWND a = MakeChild(top, 0, 0, 10, 10);
    HWND b = MakeChild(top, 20, 0, 10, 10);
    HWND disabled = MakeChild(top, 40, 0, 10, 10, WS_VISIBLE | WS_DISABLED);
    SetFocus(a);
    // Removes the messages of giving the focus to the first child, so that the log holds the one
    // move and nothing else.
    ClearLog();
    EXPECT_EQ(SetFocus(b), a);
    // The count covers the whole log, so any further message to any recorded window would fail
    // here. Each of the two names the other party in wParam: the loser hears who gains the focus,
    // the gainer hears who lost it.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].hwnd, a);
    EXPECT_EQ(g_log[0].message, WM_KILLFOCUS);
    EXPECT_EQ(reinterpret_cast<HWND>(g_log[0].wParam), b);
    EXPECT_EQ(g_log[1].hwnd, b);
    EXPECT_EQ(g_log[1].message, WM_SETFOCUS);
    EXPECT_EQ(reinterpret_cast<HWND>(g_log[1].wParam), a);

    // A refusal returns null, not the previous focus, and leaves the focus where it was.
    EXPECT_EQ(SetFocus(disabled), nullptr);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(FocusTest, DisablingOrHidingTheFocusOrCaptureWindowLetsGo) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 0, 0, 10, 10);
    SetFocus(child);
    SetCapture(child);
    ClearLog();
    EXPECT_FALSE(EnableWindow(child, FALSE)) << "it was enabled before";
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Got(WM_ENABLE, child).size(), 1u);
    EXPECT_TRUE(EnableWindow(child, TRUE)) << "it was disabled before";

    // Disabling took the focus away above, so it is given back first for hiding to have something
    // to take.
    SetFocus(child);
    ShowWindow(child, SW_HIDE);
    // Where the focus goes after hiding is left open; it just may not stay on a window that no
    // longer shows.
    EXPECT_NE(GetFocus(), child);
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(FocusTest, ActivationMovesBetweenTopLevelsAndAClickActivates) {
    HWND first = MakeTop();
    HWND second = MakeTop();
    EXPECT_EQ(GetActiveWindow(), second) << "showing a window activates it";
    ClearLog();
    win::testing::MouseDown(first, 5, 5);
    win::testing::PumpIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(win::testing::ActiveTopLevel(), first);
    // The window losing activation hears of it before the one gaining it, and the clicked window
    // is active before it sees the button go down.
    ASSERT_EQ(Got(WM_ACTIVATE).size(), 2u);
    EXPECT_EQ(Got(WM_ACTIVATE)[0].hwnd, second);
    EXPECT_EQ(LOWORD(Got(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(Got(WM_ACTIVATE)[1].hwnd, first);
    EXPECT_EQ(MessagesOf(first, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}));
    EXPECT_EQ(GetFocus(), first);

    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), second) << "activation goes on to another window";
}

}  // namespace
}  // namespace window_test
