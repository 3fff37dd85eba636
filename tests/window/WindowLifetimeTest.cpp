// Handles, creation and destruction.
#include "platform/win/Dialog.h"
#include "window/RecordingWindow.h"

namespace window_test {
namespace {

using WindowLifetimeTest = RecordingWindowTest;

// Runs the same calls on four kinds of bad handle: one whose window is gone, null, an invented
// number, and the address of a local variable. Each call must fail with its usual failure value,
// and the live window must be untouched at the end.
TEST_F(WindowLifetimeTest, StaleNullAndForeignHandlesAreRefused) {
    HWND first = MakeTop();
    ASSERT_TRUE(DestroyWindow(first));
    // The freed slot is taken again: the new window must not answer to the
    // old handle.
    HWND second = MakeTop();
    ASSERT_NE(second, first);
    char text[8];
    for (HWND bad : {first, static_cast<HWND>(nullptr), reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x12345679)),
                     reinterpret_cast<HWND>(&text)}) {
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(SetWindowTextA(bad, "x"));
        EXPECT_EQ(GetWindowTextA(bad, text, sizeof text), 0);
        EXPECT_EQ(SendMessageA(bad, WM_GETTEXTLENGTH, 0, 0), 0);
        if (bad) {  // a null window is the thread's own queue
            EXPECT_FALSE(PostMessageA(bad, WM_APP, 0, 0));
        }
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetParent(bad), nullptr);
    }
    EXPECT_TRUE(IsWindow(second));
}

// Two walks over one tree: parent holds a and b, and a holds grandchild. WM_DESTROY goes from the
// top down, so a parent can still reach its children, and WM_NCDESTROY goes from the bottom up, so
// the parent gets the last one.
TEST_F(WindowLifetimeTest, DestroyOrderDestroyParentFirstNcDestroyChildrenFirst) {
    HWND parent = MakeTop();
    HWND a = MakeChild(parent, 0, 0, 10, 10);
    HWND grandchild = MakeChild(a, 0, 0, 5, 5);
    HWND b = MakeChild(parent, 20, 0, 10, 10);
    ClearLog();
    DestroyWindow(parent);
    EXPECT_EQ(WindowsThatGot(WM_DESTROY), (std::vector<HWND>{parent, a, grandchild, b}));
    EXPECT_EQ(WindowsThatGot(WM_NCDESTROY), (std::vector<HWND>{grandchild, a, b, parent}));
    for (HWND h : {parent, a, grandchild, b}) {
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(WindowLifetimeTest, DestroyDropsFocusCaptureTimersAndQueuedMessagesAndOwnedWindows) {
    HWND owner = MakeTop();
    HWND owned = MakeTop(WS_POPUP | WS_VISIBLE, 50, 50, owner);
    HWND child = MakeChild(owner, 0, 0, 10, 10);
    SetFocus(child);
    SetCapture(child);
    SetTimer(child, 1, 10, nullptr);
    // Still queued when the window dies, because nothing is pumped before DestroyWindow. Pumping
    // afterwards must not deliver it.
    PostMessageA(child, WM_APP, 0, 0);
    ClearLog();
    DestroyWindow(owner);
    EXPECT_EQ(WindowsThatGot(WM_DESTROY).front(), owned) << "owned windows go first";
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // The timer's period is 10 ms, so 50 ms would give a surviving timer several chances to fire.
    PumpFor(50);
    EXPECT_TRUE(Got(WM_APP).empty());
    EXPECT_TRUE(Got(WM_TIMER).empty());
}

// Answering WM_CREATE with -1 makes CreateWindowExA destroy the new window and return null. The
// hook is the test's only way to learn that window's handle.
TEST_F(WindowLifetimeTest, CreateMinusOneFailsAndTheHookSeesTheWindowFirst) {
    static HWND hooked;
    static int messagesBeforeHook;
    hooked = nullptr;
    // Tells a hook that never ran (-1) from one that ran before any message was logged (0). The
    // hook stores the size of g_log here through its context pointer.
    messagesBeforeHook = -1;
    SetNextWindowCreateHook(
        [](HWND hwnd, void* context) {
            hooked = hwnd;
            *static_cast<int*>(context) = static_cast<int>(g_log.size());
        },
        &messagesBeforeHook);
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    };
    HWND refused = CreateWindowExA(0, "WindowCoreTestRecorder", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    EXPECT_EQ(refused, nullptr);
    ASSERT_NE(hooked, nullptr);
    EXPECT_FALSE(IsWindow(hooked));
    EXPECT_EQ(messagesBeforeHook, 0);
    EXPECT_EQ(g_log.front().hwnd, hooked);
    // The refused window had already been created far enough to get WM_DESTROY, and it must get it
    // exactly once.
    EXPECT_EQ(Got(WM_DESTROY, hooked).size(), 1u);
    g_handler = nullptr;
    // The hook ran once and is gone.
    hooked = nullptr;
    // The handler is cleared by now, so this creation succeeds; a hook still in place would set
    // the handle again.
    MakeTop();
    EXPECT_EQ(hooked, nullptr);
}

TEST_F(WindowLifetimeTest, ClassNamesAreCaseInsensitiveAndChildIdsComeFromTheMenuArgument) {
    WNDCLASSA info;
    // Lookup ignores case, but GetClassNameA below must return the spelling used at registration,
    // not the one asked for.
    ASSERT_TRUE(GetClassInfoA(nullptr, "windowcoretestRECORDER", &info));
    HWND top = MakeTop();
    // The id given here travels in the menu argument of CreateWindowExA and must be found both
    // from the child and through its parent.
    HWND child = MakeChild(top, 0, 0, 5, 5, WS_VISIBLE, 1234);
    EXPECT_EQ(GetDlgCtrlID(child), 1234);
    EXPECT_EQ(GetDlgItem(top, 1234), child);
    EXPECT_EQ(GetParent(child), top);
    char name[64];
    EXPECT_GT(GetClassNameA(child, name, sizeof name), 0);
    EXPECT_STREQ(name, "WindowCoreTestRecorder");
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowLifetimeTest, TextGoesThroughTheWindowProcAndSubclassingSeesIt) {
    HWND hwnd = MakeTop();
    static WNDPROC original;
    static int seen;
    seen = 0;
    // The unary plus turns the lambda into a function pointer, which rules out captures, so the
    // previous procedure is kept in a static for the lambda to call on.
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_SETTEXT) {
                ++seen;
                return TRUE;  // handled: the system's copy stays as it was
            }
            return CallWindowProcA(original, h, m, w, l);
        })));
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(SetWindowTextA(hwnd, "changed"));
    EXPECT_EQ(seen, 1);
    char text[16];
    // The subclass kept WM_SETTEXT to itself, so the stored text is still "test" from MakeTop,
    // four characters long, even though SetWindowTextA reported success.
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 4);
    EXPECT_STREQ(text, "test");
    // With the old procedure back, WM_SETTEXT reaches DefWindowProcA again and the text really
    // changes.
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SetWindowTextA(hwnd, "a longer title");
    // The size of 5 includes the terminating null, so four characters fit: "a lo".
    EXPECT_EQ(GetWindowTextA(hwnd, text, 5), 4) << "the copy is cut to the buffer";
    EXPECT_STREQ(text, "a lo");
}

}  // namespace
}  // namespace window_test
