// Mouse and keyboard input as the display delivers it.
#include "platform/display/Display.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using InputTest = RecordingWindowTest;
using namespace win::testing;

// A hit test that answers HTTRANSPARENT sends the search on to the sibling underneath, and the
// search then goes down into that sibling's own children.
TEST_F(InputTest, ClicksGoToTheDeepestChildAndTransparentOnesPassThrough) {
    HWND top = MakeTop();
    // Created first, so on top of `below` where they overlap.
    HWND label = MakeChild(top, 10, 10, 30, 30);
    HWND below = MakeChild(top, 10, 10, 60, 60);
    // In the top-level's coordinates this spans 45 to 55 both ways (10 + 35, then 10 more), clear
    // of the label, which ends at 40.
    HWND inner = MakeChild(below, 35, 35, 10, 10);
    // Static, so that the handler can reach it without capturing anything.
    static HWND transparent;
    transparent = label;
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST && h == transparent) {
            return HTTRANSPARENT;
        }
        return std::nullopt;
    };
    // The point 20,20 lies on the label, which passes it through to the window at 10,10, giving
    // client 10,10. The point 50,50 misses the label and lands in the inner child: 50 - 10 - 35 =
    // 5.
    MouseDown(top, 20, 20);
    MouseDown(top, 50, 50);
    PumpIdle();
    auto downs = Got(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, below);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 10)) << "client coordinates of the target";
    EXPECT_EQ(downs[1].hwnd, inner);
    EXPECT_EQ(downs[1].lParam, MAKELPARAM(5, 5));
}

TEST_F(InputTest, CaptureTakesAllMouseInputInItsClientCoordinates) {
    HWND top = MakeTop();
    HWND a = MakeChild(top, 0, 0, 20, 20);
    HWND b = MakeChild(top, 50, 0, 20, 20);
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) {
            SetCapture(h);
        }
        return std::nullopt;
    };
    // Queued together: the capture set by the first message decides where
    // the next ones go.
    MouseDown(top, 5, 5);
    // At x 55 the pointer is over the second child, yet the first gets the move. That child sits
    // at 0,0, so its client x is also 55, well outside its width of 20.
    MouseMove(top, 55, 5);
    MouseUp(top, 55, 5);
    PumpIdle();
    EXPECT_TRUE(Got(WM_MOUSEMOVE, b).empty());
    ASSERT_EQ(Got(WM_MOUSEMOVE, a).size(), 1u);
    EXPECT_EQ(Got(WM_MOUSEMOVE, a)[0].lParam, MAKELPARAM(55, 5));
    ASSERT_EQ(Got(WM_LBUTTONUP, a).size(), 1u);
    for (const Received& r : Got(WM_SETCURSOR)) {
        EXPECT_EQ(reinterpret_cast<HWND>(r.wParam), a) << "under capture no cursor is asked for the window below";
    }
    // WM_CAPTURECHANGED is expected without another pump, so it has to be sent during the call,
    // not posted.
    ReleaseCapture();
    EXPECT_EQ(Got(WM_CAPTURECHANGED, a).size(), 1u);
}

TEST_F(InputTest, DisabledWindowsGetNoClickAndDoNotPassItOn) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 10, 10, 20, 20, WS_VISIBLE | WS_DISABLED);
    // The point is inside the disabled child. Got is asked without a window, so this also proves
    // that the parent did not receive the click in its place.
    MouseDown(top, 15, 15);
    MouseUp(top, 15, 15);
    PumpIdle();
    EXPECT_TRUE(Got(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Got(WM_LBUTTONUP).empty());

    EnableWindow(child, TRUE);
    EnableWindow(top, FALSE);  // as a modal dialog's owner is
    // Compared with a reading taken here, so earlier bells do not matter. One click falls on the
    // enabled child and one on the bare top-level; both must vanish without a sound.
    int bells = BellCount();
    MouseDown(top, 15, 15);
    MouseDown(top, 50, 50);
    PumpIdle();
    EXPECT_TRUE(Got(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(BellCount(), bells);
}

TEST_F(InputTest, SetCursorAsksTheParentFirstBeforeTheMouseMove) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 0, 0, 20, 20);
    static HWND parent;
    parent = top;
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SETCURSOR && h == parent) {
            return TRUE;  // the parent chooses the cursor
        }
        return std::nullopt;
    };
    MouseMove(top, 5, 5);
    PumpIdle();
    // The child's procedure receives the message first and passes it up before any choice of its
    // own, so the log shows child, then parent. The parent's TRUE settles the matter, and wParam
    // names the child in both.
    ASSERT_EQ(Got(WM_SETCURSOR).size(), 2u);
    EXPECT_EQ(Got(WM_SETCURSOR)[0].hwnd, child);
    EXPECT_EQ(Got(WM_SETCURSOR)[1].hwnd, top);
    EXPECT_EQ(reinterpret_cast<HWND>(Got(WM_SETCURSOR)[1].wParam), child);
    // The low word of lParam is the hit-test code.
    EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(Got(WM_SETCURSOR)[1].lParam)), HTCLIENT);
    EXPECT_EQ(MessagesOf(child, {WM_SETCURSOR, WM_MOUSEMOVE}), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
}

TEST_F(InputTest, MouseLeaveComesOnceWhenThePointerLeavesATrackedWindow) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 0, 0, 20, 20);
    // Asks for a leave notice at each move. A request is used up by the one notice it produces.
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEMOVE) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = h;
            TrackMouseEvent(&tme);
        }
        return std::nullopt;
    };
    MouseMove(top, 5, 5);
    PumpIdle();
    // Taken away before the pointer moves on, so that no later move asks again. Of the two moves
    // outside the child, the first brings the notice and the second must bring none.
    g_handler = nullptr;
    EXPECT_TRUE(Got(WM_MOUSELEAVE).empty());
    MouseMove(top, 50, 50);
    MouseMove(top, 60, 50);
    PumpIdle();
    EXPECT_EQ(Got(WM_MOUSELEAVE, child).size(), 1u);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND top = MakeTop();
    // This class does not ask for CS_DBLCLKS, so the second press must arrive as a plain
    // WM_LBUTTONDOWN. Its child spans x 50 to 70: the double click at 55 hits it, the one at 5
    // hits the top-level.
    WNDCLASSA plain;
    plain.lpfnWndProc = RecordingProc;
    plain.lpszClassName = "WindowCoreTestNoDoubleClicks";
    RegisterClassA(&plain);
    HWND child = CreateWindowExA(0, plain.lpszClassName, "", WS_CHILD | WS_VISIBLE, 50, 0, 20, 20, top, nullptr,
                                 nullptr, nullptr);
    DoubleClick(top, 5, 5);
    DoubleClick(top, 55, 5);
    PumpIdle();
    EXPECT_EQ(MessagesOf(top, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    EXPECT_EQ(MessagesOf(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 0, 0, 20, 20);
    SetFocus(child);
    struct Case {
        unsigned vk;
        unsigned modifiers;
        UINT expected;
        bool altBit;
    };
    // Alt turns the press into WM_SYSKEYDOWN and sets the context bit in lParam. The Shift case
    // shows that another modifier does neither.
    for (Case c : {Case{'A', 0, WM_KEYDOWN, false}, Case{'A', display::ModAlt, WM_SYSKEYDOWN, true},
                   Case{VK_RETURN, display::ModShift, WM_KEYDOWN, false}}) {
        ClearLog();
        // Delivered to the top-level, as the display does it; the focus decides that the child
        // gets it.
        KeyDown(top, c.vk, c.modifiers);
        PumpIdle();
        auto downs = Got(c.expected, child);
        ASSERT_EQ(downs.size(), 1u) << c.vk;
        EXPECT_EQ(downs[0].wParam, c.vk);
        EXPECT_EQ((downs[0].lParam & KF_ALTDOWN_LPARAM) != 0, c.altBit);
        KeyUp(top, c.vk, c.modifiers);
        PumpIdle();
    }
    ClearLog();
    // Three bytes of UTF-8 but two characters: C3 A9 joins into the single code point E9.
    TypeText(top, "a\xC3\xA9");
    PumpIdle();
    auto chars = Got(WM_CHAR, child);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM{'a'});
    EXPECT_EQ(chars[1].wParam, WPARAM{0xE9}) << "one WM_CHAR per code point";
}

TEST_F(InputTest, ShiftStateIsKnownWhileAKeyIsHandled) {
    HWND top = MakeTop();
    static short shiftSeen;
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN) {
            shiftSeen = GetKeyState(VK_SHIFT);
        }
        return std::nullopt;
    };
    KeyDown(top, VK_TAB, display::ModShift);
    PumpIdle();
    // GetKeyState reports a held key in the top bit, which makes the short negative. The second
    // press comes without Shift and must clear the state the first one set.
    EXPECT_LT(shiftSeen, 0);
    KeyDown(top, VK_TAB, 0);
    PumpIdle();
    EXPECT_GE(shiftSeen, 0);
}

TEST_F(InputTest, AltSpaceAndShiftF10AskForTheSystemMenuOfTheTopLevel) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, 0, 0, 20, 20);
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answered here, so that no menu loop opens in this test.
        return m == WM_SYSCOMMAND ? std::optional<LRESULT>(0) : std::nullopt;
    };
    struct Case {
        unsigned vk;
        unsigned modifiers;
    };
    for (Case c : {Case{VK_SPACE, display::ModAlt}, Case{VK_F10, display::ModShift}}) {
        // The focus is on the child, so the key goes there, but the command has to reach the
        // top-level that owns the system menu.
        SetFocus(child);
        ClearLog();
        PressKey(top, c.vk, c.modifiers);
        PumpIdle();
        auto commands = Got(WM_SYSCOMMAND);
        ASSERT_EQ(commands.size(), 1u) << c.vk;
        EXPECT_EQ(commands[0].hwnd, top);
        // The low four bits of a WM_SYSCOMMAND wParam belong to the system and are masked off
        // before comparing.
        EXPECT_EQ(commands[0].wParam & 0xFFF0, SC_KEYMENU);
    }
}

TEST_F(InputTest, AltF4AndTheCloseBoxCloseTheWindow) {
    // Each round needs a window of its own, since the round before destroyed its one. No handler
    // answers WM_CLOSE here, so the default handling carries it through to destruction.
    for (bool closeBox : {false, true}) {
        HWND top = MakeTop();
        PumpIdle();
        if (closeBox) {
            RequestClose(top);
        } else {
            PressKey(top, VK_F4, display::ModAlt);
        }
        PumpIdle();
        EXPECT_EQ(Got(WM_CLOSE, top).size(), 1u);
        EXPECT_FALSE(IsWindow(top));
    }
}

}  // namespace
}  // namespace window_test
