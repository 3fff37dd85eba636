// How a top-level window sits on the desktop: always on top or not,
// minimised and restored by the program or by the desktop, kept off the
// desktop's panel.
#include "platform/display/headless/HeadlessState.h"
#include "platform/win/window/WindowTable.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using DesktopPlacementTest = RecordingWindowTest;

// Hands the event straight to the headless surface behind the window, so it comes in from the
// desktop's side and no ShowWindow is involved. Only the kind is filled in. The ASSERT needs a
// void function, and a failure leaves this helper alone: the calling test runs on.
void DesktopSays(HWND top, display::InputEvent::Kind kind) {
    display::InputEvent event;
    event.kind = kind;
    ASSERT_TRUE(display::headless::DeliverInput(win::core::Find(top)->frame->surface.get(), event));
}

// Keeps the order of arrival, so one comparison against a literal list checks the kinds, their
// order and their number together.
std::vector<WPARAM> SizeKinds(const std::vector<Received>& sizes) {
    std::vector<WPARAM> kinds;
    for (const Received& r : sizes) kinds.push_back(r.wParam);
    return kinds;
}

TEST_F(DesktopPlacementTest, TopmostIsTheDesktopsKeepAboveUntilNotTopmostTakesItBack) {
    HWND dialog = MakeTop(WS_CAPTION | WS_VISIBLE);
    const int raisedBefore = SurfaceOf(dialog).raiseCount;
    // With SWP_NOMOVE and SWP_NOSIZE the four zeros in each call are ignored. SWP_NOZORDER is left
    // out, so the insert-after handle counts.
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;

    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
    EXPECT_TRUE(SurfaceOf(dialog).keepAbove);
    EXPECT_TRUE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_GT(SurfaceOf(dialog).raiseCount, raisedBefore);

    SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    EXPECT_TRUE(SurfaceOf(dialog).keepAbove) << "raising keeps a topmost window topmost";

    SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
    EXPECT_FALSE(SurfaceOf(dialog).keepAbove);
    EXPECT_FALSE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // The window is not topmost at this point, so a keepAbove of true could only come from
    // HWND_TOPMOST being obeyed despite the flag.
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_NOZORDER);
    EXPECT_FALSE(SurfaceOf(dialog).keepAbove) << "SWP_NOZORDER leaves the stacking alone";
}

// Whoever minimises or restores the window (the program, or the desktop's
// own buttons), it hears one WM_SIZE per change, with its client size on
// the way back.
TEST_F(DesktopPlacementTest, MinimiseAndRestoreEachSendOneSizeMessage) {
    HWND top = MakeTop(WS_CAPTION | WS_MINIMIZEBOX | WS_VISIBLE, 120, 90);

    // Drops whatever creating and showing the window logged, so the sizes counted below come from
    // the minimise and the restore alone.
    ClearLog();
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(SurfaceOf(top).minimized);
    // ShowWindow has already changed the state and the surface. This echo of the same change must
    // not produce a second WM_SIZE, and the list of exactly two kinds below would show one.
    DesktopSays(top, display::InputEvent::Kind::Minimized);  // the desktop confirms
    PumpFor(20);
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_FALSE(SurfaceOf(top).minimized);
    DesktopSays(top, display::InputEvent::Kind::Restored);
    PumpFor(20);
    auto sizes = Got(WM_SIZE, top);
    EXPECT_EQ((std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}), SizeKinds(sizes));
    // The comparison above lets the test go on when it fails, so the count is asserted before the
    // second entry is read.
    ASSERT_EQ(2u, sizes.size());
    // WM_SIZE packs the client width into the low word and the height into the high word: 90 *
    // 65536 + 120 = 5898360.
    EXPECT_EQ(MAKELPARAM(120, 90), sizes[1].lParam);

    // The second round leaves ShowWindow out. The desktop's event is now the first news of the
    // change, so it has to set the iconic state and send the WM_SIZE itself.
    ClearLog();
    DesktopSays(top, display::InputEvent::Kind::Minimized);
    PumpFor(20);
    EXPECT_TRUE(IsIconic(top));
    DesktopSays(top, display::InputEvent::Kind::Restored);
    PumpFor(20);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ((std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}), SizeKinds(Got(WM_SIZE, top)));
}

TEST_F(DesktopPlacementTest, TheWorkAreaIsTheScreenLessThePanelAndFollowsTheDesktop) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(0, work.left);
    EXPECT_GT(work.top, 0) << "the headless desktop has a panel along its top edge";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), work.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), work.bottom);

    // The arguments are left, top, width and height, while a RECT holds edges: a left of 40 plus a
    // width of 600 gives the right edge 640 expected below.
    display::headless::SetWorkArea(40, 0, 600, 400);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // The reading is already in work, so the desktop's own area is put back before anything is
    // compared.
    display::headless::ResetWorkArea();
    EXPECT_EQ((RECT{40, 0, 640, 400}), work);

    // A null destination is reported as a failure of the call.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

// The desktop draws frames and captions outside our rectangles, so a window
// sized for a client area by the classic sum gets exactly that client area.
TEST_F(DesktopPlacementTest, AWindowSizedForAClientAreaByTheFrameMetricsGetsThatClientArea) {
    HWND top = MakeTop(WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    // The classic sum adds a frame on both sides and one caption. With a frame of 4 and a caption
    // of 20, say, it asks for 328 by 268, and the client area must still come out as 320 by 240.
    SetWindowPos(top, nullptr, 0, 0, 320 + 2 * GetSystemMetrics(SM_CXFRAME),
                 240 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME),
                 SWP_NOMOVE | SWP_NOOWNERZORDER);
    RECT client{};
    GetClientRect(top, &client);
    EXPECT_EQ((RECT{0, 0, 320, 240}), client);
}

TEST_F(DesktopPlacementTest, AStyleWriteChangesTheFrameButNeverMakesATopLevelAChild) {
    HWND top = MakeTop(WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    // One write takes the frame bits away and asks for WS_CHILD. The first part must be honoured
    // and the second dropped, so a rejected child bit may not cost the rest of the write.
    SetWindowLongPtrA(top, GWL_STYLE, (GetWindowLongPtrA(top, GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME)) | WS_CHILD);
    // Position, size and stacking are all held, so SWP_FRAMECHANGED is the only request left:
    // apply the frame that the new style describes.
    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const LONG_PTR style = GetWindowLongPtrA(top, GWL_STYLE);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_EQ(nullptr, GetParent(top));
    EXPECT_TRUE(IsWindowVisible(top));
}

}  // namespace
}  // namespace window_test
