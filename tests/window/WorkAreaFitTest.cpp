// A window manager frames our top-level windows outside their client
// rectangles; the window system keeps the whole frame inside the work area,
// so no title bar is put above the screen or past its edge. Without a frame
// (no window manager) windows go exactly where the program puts them.
#include "platform/display/headless/HeadlessState.h"
#include "platform/win/window/WindowTable.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

// As openbox frames a window: a 20-pixel title bar and one-pixel borders.
constexpr display::FrameExtents kFrame{1, 20, 1, 1};

class WorkAreaFitTest : public RecordingWindowTest {
protected:
    void SetUp() override {
        RecordingWindowTest::SetUp();
        display::headless::SetFrameExtents(kFrame);
    }
    void TearDown() override {
        display::headless::ResetFrameExtents();
        RecordingWindowTest::TearDown();
    }

    static RECT Shown(DWORD style, RECT at) {
        HWND top = CreateWindowExA(0, "WindowCoreTestRecorder", "fit", style, at.left, at.top, at.right - at.left,
                                   at.bottom - at.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(nullptr, top);
        ShowWindow(top, SW_SHOWNORMAL);
        RECT rect{};
        GetWindowRect(top, &rect);
        const display::headless::SurfaceState& surface = SurfaceOf(top);
        EXPECT_EQ((RECT{surface.x, surface.y, surface.x + surface.width, surface.y + surface.height}), rect)
            << "the desktop shows the window where the program sees it";
        DestroyWindow(top);
        return rect;
    }
};

TEST_F(WorkAreaFitTest, AFramedWindowIsShownWithItsWholeFrameInsideTheWorkAreaAndScaledDownInProportionWhenTooLarge) {
    constexpr DWORD kCaption = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The headless work area: 0,32 to 1280,1024 (a panel along the top).
    const struct {
        const char* what;
        DWORD style;
        RECT at;
        RECT expected;
    } cases[] = {
        {"a clip's window under the panel and past the right edge moves in",
         kCaption,
         {100, 5, 1300, 705},
         {79, 52, 1279, 752}},
        {"a window whose frame is inside stays", kCaption, {300, 300, 700, 600}, {300, 300, 700, 600}},
        {"a window larger than the work area is scaled to its width, 4:3 kept",
         kCaption,
         {100, 5, 1700, 1205},
         {1, 52, 1279, 1011}},
        {"a window too tall is scaled to its height", kCaption, {0, 0, 500, 2000}, {1, 52, 244, 1023}},
        {"a popup has no frame and goes where it is put", WS_POPUP, {100, 5, 1300, 705}, {100, 5, 1300, 705}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Shown(c.style, c.at));
    }

    display::headless::ResetFrameExtents();
    EXPECT_EQ((RECT{100, 5, 1300, 705}), Shown(kCaption, RECT{100, 5, 1300, 705}))
        << "with nothing framing it a window goes where it is put";
}

TEST_F(WorkAreaFitTest, TheProgramsMovesOfAShownWindowAreFittedButAPlaceTheDesktopGaveIsKept) {
    HWND top = MakeTop(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 400, 300);
    SetWindowPos(top, nullptr, 1100, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rect{};
    GetWindowRect(top, &rect);
    EXPECT_EQ((RECT{879, 52, 1279, 352}), rect);

    // The person drags it half off the screen; raising it leaves it there.
    display::InputEvent moved;
    moved.kind = display::InputEvent::Kind::Moved;
    moved.x = 1100;
    moved.y = 600;
    ASSERT_TRUE(display::headless::DeliverInput(win::core::Find(top)->frame->surface.get(), moved));
    PumpFor(20);
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    GetWindowRect(top, &rect);
    EXPECT_EQ((RECT{1100, 600, 1500, 900}), rect);
}

}  // namespace
}  // namespace window_test
