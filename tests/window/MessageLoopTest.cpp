// Sent against posted messages, the order a loop takes things in, timers
// and quit requests.
#include <glib.h>

#include <thread>

#include "window/RecordingWindow.h"

namespace window_test {
namespace {

// Messages from WM_APP up are the program's own, so these two cannot be mistaken for anything the
// system sends.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPong = WM_APP + 2;

using MessageLoopTest = RecordingWindowTest;

TEST_F(MessageLoopTest, SendIsSeenAtOncePostOnlyWhenTheLoopRuns) {
    HWND hwnd = MakeTop();
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == kPing ? std::optional<LRESULT>(42) : std::nullopt;
    };
    // The handler's 42 comes back as the result, so the message was fully handled before the call
    // returned, with no loop running.
    EXPECT_EQ(SendMessageA(hwnd, kPing, 0, 0), 42);
    EXPECT_EQ(Got(kPing).size(), 1u);

    EXPECT_TRUE(PostMessageA(hwnd, kPong, 7, 0));
    EXPECT_TRUE(Got(kPong).empty());
    win::testing::PumpIdle();
    ASSERT_EQ(Got(kPong).size(), 1u);
    EXPECT_EQ(Got(kPong)[0].wParam, 7u);
}

TEST_F(MessageLoopTest, PostFromAnotherThreadWakesABlockedLoop) {
    HWND hwnd = MakeTop();
    // Empties the queue first, so that the loop below has nothing to do and really waits for the
    // other thread.
    win::testing::PumpIdle();
    static bool done;
    // The flag is static for the handler's sake and outlives the test, so it is reset for a
    // repeated run.
    done = false;
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kPing) {
            done = true;
        }
        return std::nullopt;
    };
    // Watchdog: a loop that never wakes fails instead of hanging.
    static bool watchdogFired;
    watchdogFired = false;
    guint watchdog = g_timeout_add(
        3000,
        [](gpointer) -> gboolean {
            // Setting both ends the loop through the one flag and tells a timeout from a real
            // wake-up through the other.
            watchdogFired = done = true;
            return G_SOURCE_REMOVE;
        },
        nullptr);
    std::thread poster([hwnd] {
        // Gives the main thread time to enter the loop and block; a message posted earlier would
        // just be found in the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessageA(hwnd, kPing, 0, 0);
    });
    EXPECT_TRUE(RunMessageLoopUntil(&done));
    poster.join();
    EXPECT_FALSE(watchdogFired);
    // A source that returned G_SOURCE_REMOVE is already gone, and GLib complains when asked to
    // remove it again.
    if (!watchdogFired) {
        g_source_remove(watchdog);
    }
}

TEST_F(MessageLoopTest, PostedMessagesComeBeforePaintAndTimersLast) {
    HWND hwnd = MakeTop();
    win::testing::PumpIdle();
    // The three are made ready in the reverse of the expected order: timer due, then paint, then
    // post. The result can therefore come only from the loop's priorities, not from who was first.
    SetTimer(hwnd, 1, 10, nullptr);
    g_usleep(30 * 1000);  // the tick is due before anything runs
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessageA(hwnd, kPing, 0, 0);
    ClearLog();
    win::testing::PumpUntil([&] { return !Got(WM_TIMER).empty(); }, 2000);
    KillTimer(hwnd, 1);
    EXPECT_EQ(MessagesOf(hwnd, {kPing, WM_PAINT, WM_TIMER}), (std::vector<UINT>{kPing, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageLoopTest, TicksThatFellDueWhileBusyMergeIntoOne) {
    HWND hwnd = MakeTop();
    win::testing::PumpIdle();
    g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kPing) {
            // Holds the thread past the ticks due at 100, 200 and 300 ms, so that none of them can
            // be delivered on time.
            g_usleep(350 * 1000);
        }
        return std::nullopt;
    };
    SetTimer(hwnd, 5, 100, nullptr);
    PostMessageA(hwnd, kPing, 0, 0);
    ClearLog();
    ASSERT_TRUE(win::testing::PumpUntil([&] { return !Got(WM_TIMER).empty(); }, 2000));
    // Three intervals passed during the sleep; the next tick is a whole
    // interval after the merged one.
    PumpFor(60);
    KillTimer(hwnd, 5);
    EXPECT_EQ(Got(WM_TIMER).size(), 1u);
}

TEST_F(MessageLoopTest, ReplacingATimerRestartsItAndKillStopsIt) {
    HWND hwnd = MakeTop();
    SetTimer(hwnd, 9, 150, nullptr);
    PumpFor(100);
    // At 200 ms the first timer would have passed its 150, but the new one has counted only 100.
    // At 300 ms the new one has counted 200, which is one tick and not yet two.
    SetTimer(hwnd, 9, 150, nullptr);
    PumpFor(100);
    EXPECT_TRUE(Got(WM_TIMER).empty()) << "the replaced timer must count from the second SetTimer";
    PumpFor(100);
    EXPECT_EQ(Got(WM_TIMER).size(), 1u);
    EXPECT_TRUE(KillTimer(hwnd, 9));
    // The return value tells whether there was a timer to stop, so a second kill reports false.
    EXPECT_FALSE(KillTimer(hwnd, 9));
    ClearLog();
    PumpFor(200);
    EXPECT_TRUE(Got(WM_TIMER).empty());
}

TEST_F(MessageLoopTest, QuitEndsNestedLoopsAndStaysPendingForTheOuterOne) {
    HWND hwnd = MakeTop();
    static bool innerResult;
    innerResult = true;
    g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kPing) {
            // Nothing sets this flag, so the quit is the one thing that can end the nested loop.
            bool innerDone = false;
            // The outer handler has not returned yet, so this message is handled inside the nested
            // loop, and the quit is asked for there.
            PostMessageA(h, kPong, 0, 0);
            innerResult = RunMessageLoopUntil(&innerDone);
        } else if (m == kPong) {
            PostQuitMessage(3);
        }
        return std::nullopt;
    };
    bool outerDone = false;
    guint watchdog = g_timeout_add(
        3000,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &outerDone);
    PostMessageA(hwnd, kPing, 0, 0);
    // False means ended by a quit. Had the watchdog ended the loop by setting the flag, the result
    // would be true.
    EXPECT_FALSE(RunMessageLoopUntil(&outerDone));
    EXPECT_FALSE(innerResult);
    int code = 0;
    // Both loops have ended and the quit is still there with its code: they look at it without
    // taking it, and ConsumeQuit clears it.
    EXPECT_TRUE(IsQuitPending(&code));
    EXPECT_EQ(code, 3);
    ConsumeQuit();
    EXPECT_FALSE(IsQuitPending());
    // The watchdog holds a pointer to a local of this test, so it must be gone before the test
    // returns.
    g_source_remove(watchdog);
}

TEST_F(MessageLoopTest, PeekAndGetMessageTakeFromTheSameQueue) {
    HWND hwnd = MakeTop();
    win::testing::PumpIdle();
    PostMessageA(hwnd, kPing, 1, 2);
    MSG msg;
    // PM_NOREMOVE leaves the message queued for GetMessageA to take. Asserting it first matters,
    // because GetMessageA would wait if there were none.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, kPing, kPing, PM_NOREMOVE));
    ASSERT_TRUE(GetMessageA(&msg, nullptr, kPing, kPing));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, kPing, kPing, PM_REMOVE));
    PostQuitMessage(0);
    // Here the quit is taken as well as reported: GetMessageA returns false with WM_QUIT and
    // nothing stays pending, unlike RunMessageLoopUntil.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_FALSE(IsQuitPending());
}

}  // namespace
}  // namespace window_test
