// What a top-level window tells its surface, seen through the headless one.
#include "platform/display/headless/HeadlessState.h"
#include "platform/win/Dialog.h"
#include "platform/win/Resources.h"
#include "platform/win/window/WindowTable.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using SurfaceTest = RecordingWindowTest;

// Covers the mapping from window style to surface options: the overlapped window is decorated, and
// the popup is not and hangs on its owner's surface.
TEST_F(SurfaceTest, TheStyleDecidesTheKindOfSurfaceAndTheTextItsTitle) {
    HWND framed = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = MakeTop(WS_POPUP, 30, 20, framed);
    EXPECT_TRUE(SurfaceOf(framed).options.decorated);
    EXPECT_FALSE(SurfaceOf(framed).options.popup);
    EXPECT_TRUE(SurfaceOf(popup).options.popup);
    EXPECT_FALSE(SurfaceOf(popup).options.decorated);
    win::core::WindowRecord* owner = win::core::Find(framed);
    // Identity matters here: the popup must refer to the very surface object of its owner, hence
    // the pointer comparison.
    EXPECT_EQ(SurfaceOf(popup).options.transientFor, owner->frame->surface.get());

    EXPECT_TRUE(SurfaceOf(framed).visible);
    EXPECT_FALSE(SurfaceOf(popup).visible) << "no WS_VISIBLE, not shown";
    SetWindowTextA(framed, "SONOVELD");
    EXPECT_EQ(SurfaceOf(framed).title, "SONOVELD");
}

// The program's icon (its module's first) is on every top-level the desktop
// shows, framed or not, owned or not, unless its class brings another.
TEST_F(SurfaceTest, EveryTopLevelShowsTheProgramsIconUnlessItsClassHasOne) {
    static const std::vector<DWORD> large(32 * 32, 0xFF2040C0);
    static const std::vector<DWORD> tiny(16 * 16, 0xFFC04020);
    // The 16-pixel icon is registered first but has the higher id. The windows below are expected
    // to show the 32-pixel one, so the lowest id decides which icon is the module's first, not the
    // order of registration.
    win::resources::RegisterIcon(7101, {IconImage{16, 16, tiny.data()}});
    win::resources::RegisterIcon(7100, {IconImage{32, 32, large.data()}});

    HWND framed = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND owned = MakeTop(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 80, 60, framed);
    HWND popup = MakeTop(WS_POPUP, 30, 20, framed);
    for (HWND top : {framed, owned, popup}) {
        EXPECT_EQ(32, SurfaceOf(top).iconWidth);
        EXPECT_EQ(32, SurfaceOf(top).iconHeight);
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = static_cast<HICON>(LoadImageA(wc.hInstance, MAKEINTRESOURCE(7101), IMAGE_ICON, 16, 16, 0));
    wc.lpszClassName = "SurfaceTestIconClass";
    RegisterClassA(&wc);
    // Created without WS_VISIBLE, yet its surface must carry the icon already. The window isn't in
    // m_tops, so the test destroys it itself.
    HWND own =
        CreateWindowExA(0, wc.lpszClassName, "", WS_CAPTION, 0, 0, 50, 50, nullptr, nullptr, wc.hInstance, nullptr);
    EXPECT_EQ(16, SurfaceOf(own).iconWidth) << "the class's own icon";
    DestroyWindow(own);
}

// Follows presentCount through three states: it grows when the shown window paints, stands still
// while the window is minimized, and grows again on restoring.
TEST_F(SurfaceTest, PaintingPresentsOnlyWhileNotMinimized) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // The only drawing the handler does. At (3, 4) it gives a changed area that starts at
            // x = 3 and is one pixel wide, which the dirty rectangle must match.
            SetPixel(dc, 3, 4, RGB(1, 2, 3));
            EndPaint(h, &ps);
            return 0;
        }
        return std::nullopt;
    };
    win::testing::PumpIdle();
    EXPECT_GT(SurfaceOf(top).presentCount, 0);
    // Without an erase only the one pixel changed, and only it is presented.
    InvalidateRect(top, nullptr, FALSE);
    win::testing::PumpIdle();
    // The baseline for the rest of the test; it is taken after the pump so that no earlier paint
    // is still outstanding.
    int presents = SurfaceOf(top).presentCount;
    EXPECT_EQ(SurfaceOf(top).dirtyX, 3);
    EXPECT_EQ(SurfaceOf(top).dirtyWidth, 1);

    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(SurfaceOf(top).minimized);
    // Invalidating gives the minimized window a reason to paint, so an unchanged count after the
    // pump shows that nothing was presented, not merely that nothing was pending.
    InvalidateRect(top, nullptr, FALSE);
    win::testing::PumpIdle();
    EXPECT_EQ(SurfaceOf(top).presentCount, presents);
    ShowWindow(top, SW_RESTORE);
    // No pump runs after SW_RESTORE, so the new present has to happen within ShowWindow.
    EXPECT_GT(SurfaceOf(top).presentCount, presents);
}

// The cursor belongs to the child's class, while the pointer position and the surface belong to
// the top-level window. The surface must show the cursor of the innermost window under the
// pointer.
TEST_F(SurfaceTest, TheClassCursorOfTheWindowUnderThePointerIsShown) {
    HWND top = MakeTop();
    WNDCLASSA withCursor;
    withCursor.lpfnWndProc = RecordingProc;
    withCursor.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    withCursor.lpszClassName = "WindowCoreTestWithCursor";
    RegisterClassA(&withCursor);
    ASSERT_NE(withCursor.hCursor, nullptr);
    // The child fills 0 to 20 on both axes, so the pointer at (5, 5) is over it. It needs no entry
    // in m_tops because it is destroyed with its parent.
    CreateWindowExA(0, withCursor.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, nullptr, nullptr,
                    nullptr);
    win::testing::MouseMove(top, 5, 5);
    win::testing::PumpIdle();
    EXPECT_EQ(SurfaceOf(top).cursorThemeName, win::resources::SystemCursorThemeName(withCursor.hCursor));
    EXPECT_EQ(GetCursor(), withCursor.hCursor);
}

// The dialog has no controls, so the only source of the IDCANCEL command is the dialog manager,
// which turns Escape into WM_COMMAND while the message loop runs.
TEST_F(SurfaceTest, KeysToADialogGoThroughTheDialogManager) {
    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    tmpl.cx = 100;
    tmpl.cy = 50;
    // The dialog procedure must convert to a plain function pointer and so can't capture; the
    // counter is static and is set to zero for each run.
    static int cancels;
    cancels = 0;
    HWND dialog = CreateDialogIndirectParamA(
        nullptr, &tmpl, nullptr,
        [](HWND, UINT m, WPARAM w, LPARAM) -> INT_PTR {
            if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
                ++cancels;
                return TRUE;
            }
            return FALSE;
        },
        0);
    ASSERT_NE(dialog, nullptr);
    // The dialog wasn't made by MakeTop, and its procedure counts the cancel without closing it,
    // so it is listed here for TearDown to destroy.
    m_tops.push_back(dialog);
    win::testing::PressKey(dialog, VK_ESCAPE);
    win::testing::PumpIdle();
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace window_test
