// A window the program keeps hidden (the player's window of a clip without
// video) never reaches the desktop, whatever the program calls on it; the
// program still comes forward through a window of its that shows.
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using HiddenWindowTest = RecordingWindowTest;

TEST_F(HiddenWindowTest, BringingAHiddenWindowForwardShowsNothingAndRaisesTheActiveWindowThatShows) {
    HWND dialog = MakeTop(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 300, 200);
    ASSERT_EQ(dialog, GetActiveWindow());
    HWND hidden = MakeTop(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 200, 100);
    const int dialogRaised = SurfaceOf(dialog).raiseCount;

    ShowWindow(hidden, SW_HIDE);
    UpdateWindow(hidden);
    SetForegroundWindow(hidden);
    SetFocus(hidden);
    SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(dialog);
    PumpFor(20);

    EXPECT_FALSE(SurfaceOf(hidden).everVisible) << "the hidden window was put on the desktop";
    EXPECT_EQ(0, SurfaceOf(hidden).raiseCount);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_GT(SurfaceOf(dialog).raiseCount, dialogRaised) << "the program did not come forward";
    EXPECT_EQ(dialog, GetActiveWindow());
    EXPECT_EQ(dialog, GetFocus());
}

}  // namespace
}  // namespace window_test
