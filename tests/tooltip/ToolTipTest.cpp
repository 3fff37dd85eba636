// The tooltip control in a small window tree: a top-level with two child
// windows that relay their mouse messages to the tip, as a program's
// PreTranslateMessage does. The pointer is moved with the headless display's
// injected input.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/win/Controls.h"
#include "platform/win/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "platform/win/ToolTipTesting.h"
#include "platform/win/controls/ToolTipGeometry.h"
#include "support/loop/RunSoon.h"
#include "support/loop/Watchdog.h"
#include "platform/start/Start.h"

namespace {

using win::controls::ToolTipGeometry;
using win::testing::PumpIdle;
using win::testing::PumpUntil;
using win::testing::VisibleToolTip;
using win::testing::VisibleToolTipText;

constexpr int kTopX = 20;
constexpr int kTopY = 20;
// Long enough that a tip that should come never misses it, short enough
// that a test that expects none does not wait long.
constexpr int kShowsWithinMs = 5000;
// Must stay well above the initial delay in force, or a wrong tip would come too late to be
// noticed. The default of 500 ms is longer than this, so tests that expect no tip call QuickDelays
// first.
constexpr int kStaysAwayMs = 300;

// Global because the window procedure has no access to the fixture. It is null while no tip
// exists, and RelayingProc then relays nothing.
HWND g_tip = nullptr;

// Passes on moves and the left, right and middle button messages, which lie between the two
// constants, and the leave message. The relay only informs the tip: the message still gets its
// default handling. SendMessageA returns after the tip has handled it, so the MSG may live on the
// stack.
LRESULT RelayingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if ((msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP) || msg == WM_MOUSELEAVE) {
        MSG relayed{hwnd, msg, wParam, lParam, 0, POINT{}};
        if (g_tip) SendMessageA(g_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

constexpr const char* kToolClass = "ToolTipTestTool";  // relays its mouse messages
constexpr const char* kTopClass = "ToolTipTestTop";    // does not

// Window classes outlive a single test, so they are registered once per process. One structure
// serves both: background and cursor are shared, and only the procedure and the name change in
// between.
void RegisterTestClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSA wc;
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpfnWndProc = RelayingProc;
    wc.lpszClassName = kToolClass;
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kTopClass;
    RegisterClassA(&wc);
}

class ToolTipTest : public ::testing::Test {
protected:
    static constexpr const char* kOpenTip = "Open a MIDI file";
    static constexpr const char* kConvertTip = "Convert it to a WAV file";

    // The order matters: the top-level owns the children and the tip, and AddTool sends to g_tip,
    // so the tip must exist before the first tool is added. Activating m_top comes last; without
    // an active tools' window no tip would show.
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(platform::Start(&failure)) << failure;
        RegisterTestClasses();
        m_top = CreateWindowExA(0, kTopClass, "tips", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, kTopX, kTopY, 320, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_top);
        m_open = CreateWindowExA(0, kToolClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 120, 40, m_top, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        m_convert = CreateWindowExA(0, kToolClass, "", WS_CHILD | WS_VISIBLE, 160, 20, 120, 40, m_top, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        g_tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 1, 1, m_top,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(g_tip);
        // The whole of m_open is one tool; only the left half of m_convert is.
        AddTool(m_open, TTF_IDISHWND, reinterpret_cast<UINT_PTR>(m_open), RECT{}, kOpenTip);
        // This tool is keyed by the number 7 and has its own rectangle in client coordinates. With
        // x from 0 up to 60 in a window 120 wide, a point at x = 20 is on the tool and one at x =
        // 100 is off it, though still in the same window.
        AddTool(m_convert, 0, 7, RECT{0, 0, 60, 40}, kConvertTip);
        SetActiveWindow(m_top);
        PumpIdle();
    }

    // g_tip is cleared before m_top goes, so that a mouse message reaching a child during the
    // teardown is not relayed to a destroyed tip. The children are destroyed with m_top. Pumping
    // then handles what the destruction left in the queue.
    void TearDown() override {
        DestroyWindow(g_tip);
        g_tip = nullptr;
        DestroyWindow(m_top);
        PumpIdle();
        DropPendingSteps();
    }

    // Returns the control's own answer, so a test can see a refused tool as FALSE. The window and
    // the id together are the key by which SetText and TTM_DELTOOL find the tool later.
    static BOOL AddTool(HWND hwnd, UINT flags, UINT_PTR id, RECT rect, const char* text) {
        TOOLINFOA info;
        info.uFlags = flags;
        info.hwnd = hwnd;
        info.uId = id;
        info.rect = rect;
        info.lpszText = const_cast<LPSTR>(text);
        return static_cast<BOOL>(SendMessageA(g_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    }
    // Window and id must match those given to AddTool; for the whole-window tool the id is the
    // window handle itself.
    static void SetText(HWND hwnd, UINT_PTR id, const char* text) {
        TOOLINFOA info;
        info.hwnd = hwnd;
        info.uId = id;
        info.lpszText = const_cast<LPSTR>(text);
        SendMessageA(g_tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    }
    // Delays short enough for a test; the autopop long enough not to end a
    // tip before the test acts on it, unless the test asks for it.
    static void QuickDelays(int autopopMs = 60000) {
        // Both delays before a tip are far below kStaysAwayMs, so a tip that comes wrongly is seen
        // within that wait. The settings belong to the control, which is new for each test, but
        // within one test they last until set again.
        SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
        SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_RESHOW, 10);
        SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, autopopMs);
    }

    // The pointer to a point of a child window, in its client coordinates.
    void MoveTo(HWND child, int x, int y) {
        POINT pt{x, y};
        // The injected pointer takes coordinates of the top-level, so the child's are mapped
        // first: (20, 10) in m_convert, which lies at (160, 20), becomes (180, 30).
        MapWindowPoints(child, m_top, &pt, 1);
        win::testing::MouseMove(m_top, pt.x, pt.y);
        // Lets the injected move reach the child's procedure, and from there the tip, before the
        // caller goes on.
        PumpIdle();
    }
    POINT OnScreen(HWND child, int x, int y) const {
        POINT pt{x, y};
        ClientToScreen(child, &pt);
        return pt;
    }
    // Returns as soon as a tip is visible; the limit is used up only when none comes.
    static bool TipShows() {
        return PumpUntil([] { return VisibleToolTip().has_value(); }, kShowsWithinMs);
    }
    static bool TipGoes() {
        return PumpUntil([] { return !VisibleToolTip().has_value(); }, kShowsWithinMs);
    }
    // True when a tip came within a while (which it should not).
    static bool TipComesAnyway() {
        // The full wait passes only when no tip comes, so each expected absence costs a test
        // kStaysAwayMs.
        return PumpUntil([] { return VisibleToolTip().has_value(); }, kStaysAwayMs);
    }

    HWND m_top = nullptr;
    HWND m_open = nullptr;
    HWND m_convert = nullptr;
    Watchdog m_watchdog{60 * 1000};
};

TEST_F(ToolTipTest, ShowsTheToolTextBelowThePointerOnlyOnceThePointerRests) {
    SetFocus(m_open);
    MoveTo(m_open, 30, 10);
    EXPECT_FALSE(VisibleToolTip()) << "the initial delay (500 ms) has not passed";
    ASSERT_TRUE(TipShows());
    // Copied so that the checks below all read one state; the ASSERT before it makes sure that the
    // optional holds a value.
    const win::testing::ToolTipView tip = *VisibleToolTip();
    EXPECT_EQ(tip.text, kOpenTip);
    EXPECT_EQ(tip.window, g_tip);
    const POINT pointer = OnScreen(m_open, 30, 10);
    EXPECT_EQ(tip.screenRect.left, pointer.x);
    EXPECT_EQ(tip.screenRect.top, pointer.y + ToolTipGeometry::kBelowPointer);
    EXPECT_EQ(GetParent(g_tip), m_top) << "the tip is owned by the tools' top-level window";
    EXPECT_EQ(GetActiveWindow(), m_top) << "showing the tip activates nothing";
    EXPECT_EQ(GetFocus(), m_open);
}

TEST_F(ToolTipTest, EveryMoveBeforeTheDelayEndsStartsTheWaitAgain) {
    SendMessageA(g_tip, TTM_SETDELAYTIME, TTDT_INITIAL, 800);
    // Moves that come much more often than the delay, for longer than the
    // delay, keep the tip away.
    bool cameWhileMoving = false;
    // 24 rounds of about 50 ms make some 1200 ms, longer than the 800 ms delay, while each pause
    // is far shorter. The x changes with every round, so each step is a real move. A tip ends the
    // loop at once, and the flag then fails the test.
    for (int i = 0; i < 24 && !cameWhileMoving; ++i) {
        MoveTo(m_open, 10 + i, 10);
        cameWhileMoving = PumpUntil([] { return VisibleToolTip().has_value(); }, 50);
    }
    EXPECT_FALSE(cameWhileMoving);
    EXPECT_TRUE(TipShows()) << "and once the pointer rests it comes";
}

TEST_F(ToolTipTest, TheTipGoesAwayWhenThePointerLeavesOnAClickAndAfterTheAutopopDelay) {
    // One way for a shown tip to end. The last field tells apart two kinds: after the pointer was
    // off the tool, a move back shows the tip again; after a click or the autopop the tip stays
    // away until the pointer leaves the tool and returns.
    struct Case {
        const char* what;
        int autopopMs;
        std::function<void()> act;
        bool backOverTheToolShowsItAgain;  // without leaving the tool first
    };
    const Case cases[] = {
        {"leaving the tool's rectangle within its window", 60000, [this] { MoveTo(m_convert, 100, 10); }, true},
        {"leaving the tool's window altogether (no more relayed moves)", 60000,
         [this] {
             // This point lies below both children, whose lower edge is at y = 60, so it falls on
             // the top-level, and that window's class relays nothing.
             win::testing::MouseMove(m_top, 150, 150);
             PumpIdle();
         },
         true},
        {"a click on the tool", 60000,
         [this] {
             POINT pt{20, 10};
             MapWindowPoints(m_convert, m_top, &pt, 1);
             // Pressed and released where the pointer already rests, so no movement off the tool
             // can be what hides the tip.
             win::testing::MouseDown(m_top, pt.x, pt.y);
             win::testing::MouseUp(m_top, pt.x, pt.y);
             PumpIdle();
         },
         false},
        {"the autopop delay", 50, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every round, because the control keeps the last value: 60000 rules out the
        // autopop as the cause in the first three cases, and 50 makes it the cause in the last.
        QuickDelays(c.autopopMs);
        MoveTo(m_convert, 20, 10);
        ASSERT_TRUE(TipShows());
        EXPECT_EQ(VisibleToolTipText(), kConvertTip);
        c.act();
        EXPECT_TRUE(TipGoes());
        // One pixel further is a real move but still inside the tool's rectangle, so after a click
        // or the autopop it does not count as entering the tool anew.
        MoveTo(m_convert, 21, 11);
        EXPECT_EQ(TipComesAnyway(), c.backOverTheToolShowsItAgain);
        // Off the tool and back on: it comes again, whatever ended it.
        MoveTo(m_convert, 100, 10);
        MoveTo(m_convert, 20, 10);
        EXPECT_TRUE(TipShows());
        // Each round ends off the tool with the tip gone, so that the next one starts with the
        // pointer outside.
        MoveTo(m_convert, 100, 10);
        EXPECT_TRUE(TipGoes());
    }
}

TEST_F(ToolTipTest, MovingFromOneShownToolToAnotherShowsTheOther) {
    QuickDelays();
    MoveTo(m_open, 10, 10);
    ASSERT_TRUE(TipShows());
    MoveTo(m_convert, 10, 10);
    // Waits for the text and not just for a visible tip, since the first tool's tip could satisfy
    // that while it is still shown.
    EXPECT_TRUE(PumpUntil([] { return VisibleToolTipText() == kConvertTip; }, kShowsWithinMs));
}

TEST_F(ToolTipTest, ADeactivatedTipOrAnInactiveWindowShowsNothing) {
    QuickDelays();
    SendMessageA(g_tip, TTM_ACTIVATE, FALSE, 0);
    MoveTo(m_open, 10, 10);
    EXPECT_FALSE(TipComesAnyway()) << "deactivated";
    SendMessageA(g_tip, TTM_ACTIVATE, TRUE, 0);
    // Here and below the x differs by one from the last position, so that the pointer really moves
    // and a message is relayed.
    MoveTo(m_open, 11, 10);
    ASSERT_TRUE(TipShows()) << "activated again";
    SendMessageA(g_tip, TTM_ACTIVATE, FALSE, 0);
    // Checked without pumping: the tip must be hidden by the time SendMessageA returns.
    EXPECT_FALSE(VisibleToolTip()) << "deactivating hides the tip that is shown";

    SendMessageA(g_tip, TTM_ACTIVATE, TRUE, 0);
    // Placed at (400, 300), clear of the first top-level, which ends at 340 across and 220 down.
    // The pointer can still reach m_open, so only the activation differs.
    HWND other = CreateWindowExA(0, kTopClass, "other", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 400, 300, 100, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(other);
    MoveTo(m_open, 12, 10);
    EXPECT_FALSE(TipComesAnyway()) << "the tools' window is not the active one";
    // This window has no owner and TearDown does not know it, so the test destroys it itself.
    DestroyWindow(other);
}

TEST_F(ToolTipTest, UpdatingTheTextOfTheShownToolChangesWhatItSays) {
    QuickDelays();
    MoveTo(m_open, 10, 10);
    ASSERT_TRUE(TipShows());
    // The width is kept as a number, because later calls read the tip as it is after the change.
    const LONG before = VisibleToolTip()->screenRect.right - VisibleToolTip()->screenRect.left;
    SetText(m_open, reinterpret_cast<UINT_PTR>(m_open), "Open");
    // There is no wait for a delay here: the tip must stay visible and take the new text and size
    // in place.
    PumpIdle();
    ASSERT_TRUE(VisibleToolTip());
    EXPECT_EQ(VisibleToolTip()->text, "Open");
    EXPECT_LT(VisibleToolTip()->screenRect.right - VisibleToolTip()->screenRect.left, before) << "the tip fits it";
}

TEST_F(ToolTipTest, ToolsAreCountedAndADeletedToolShowsNoMore) {
    EXPECT_EQ(SendMessageA(g_tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // The rectangle and text differ from those in SetUp, but the pair of m_convert and 7 is
    // already taken, so the tool is refused and the count stays at 2.
    EXPECT_FALSE(AddTool(m_convert, 0, 7, RECT{0, 0, 10, 10}, "again")) << "one tool per window and id";
    QuickDelays();
    MoveTo(m_convert, 10, 10);
    ASSERT_TRUE(TipShows());
    TOOLINFOA info;
    info.hwnd = m_convert;
    info.uId = 7;
    SendMessageA(g_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageA(g_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // Deleting the tool whose tip is shown must hide it at once; the move after it checks that the
    // rectangle no longer brings one up.
    EXPECT_FALSE(VisibleToolTip());
    MoveTo(m_convert, 11, 10);
    EXPECT_FALSE(TipComesAnyway());
}

TEST_F(ToolTipTest, LongTextWrapsAtTheMaximumWidth) {
    QuickDelays();
    const char* longText = "Records the loop-back line while the MIDI file plays and writes what it hears to the file";
    SetText(m_open, reinterpret_cast<UINT_PTR>(m_open), longText);
    MoveTo(m_open, 10, 10);
    ASSERT_TRUE(TipShows());
    // Kept by value as the measure of a single line, since the same tip window is laid out again
    // below.
    const RECT oneLine = VisibleToolTip()->screenRect;
    EXPECT_GT(oneLine.right - oneLine.left, 200) << "without a maximum width the text stays on one line";

    // The maximum width limits the text, not the window, so the window may be wider by the frame
    // and padding on both sides.
    const int margins = 2 * (ToolTipGeometry::kFrame + ToolTipGeometry::kPaddingX);
    EXPECT_EQ(SendMessageA(g_tip, TTM_SETMAXTIPWIDTH, 0, 120), -1) << "the previous width";
    // The tip is taken down and the tool entered again so that it is shown afresh under the new
    // maximum width.
    SendMessageA(g_tip, TTM_POP, 0, 0);
    MoveTo(m_convert, 100, 10);  // off every tool...
    MoveTo(m_open, 10, 10);      // ...and back
    ASSERT_TRUE(TipShows());
    const RECT wrapped = VisibleToolTip()->screenRect;
    EXPECT_LE(wrapped.right - wrapped.left, 120 + margins);
    // At least one and a half times the height of one line: if one line were 20 pixels high, the
    // wrapped tip would need 30. The margins do not grow with the lines, so the test does not ask
    // for double the height.
    EXPECT_GE(wrapped.bottom - wrapped.top, 3 * (oneLine.bottom - oneLine.top) / 2) << "more than one line";
}

TEST_F(ToolTipTest, TheTipIsDrawnInTheTooltipColoursWithAFrame) {
    QuickDelays();
    MoveTo(m_open, 10, 10);
    ASSERT_TRUE(TipShows());
    const RECT rect = VisibleToolTip()->screenRect;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // A COLORREF holds red in its lowest byte, while the pixels read back have it in the third.
    // Red and blue are therefore swapped: RGB(1, 2, 3) becomes 0x010203.
    auto rgb = [](int index) {
        const COLORREF c = GetSysColor(index);
        return static_cast<DWORD>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    // The top byte is masked off, so only the three colour bytes are compared.
    auto pixel = [&](int x, int y) { return win::testing::PixelAt(g_tip, x, y) & 0xFFFFFF; };
    // With equal colours the checks below could not tell frame and text from background.
    ASSERT_NE(rgb(COLOR_INFOBK), rgb(COLOR_INFOTEXT));
    // The frame is one pixel in the text colour on every side; inside it,
    // the padding shows the tooltip background.
    for (POINT p : {POINT{0, 0}, POINT{w - 1, h / 2}, POINT{w / 2, h - 1}, POINT{0, h - 1}})
        EXPECT_EQ(pixel(p.x, p.y), rgb(COLOR_INFOTEXT)) << "frame at " << p.x << "," << p.y;
    for (POINT p : {POINT{1, 1}, POINT{2, h / 2}, POINT{w - 2, h - 2}})
        EXPECT_EQ(pixel(p.x, p.y), rgb(COLOR_INFOBK)) << "background at " << p.x << "," << p.y;
    // The loops stay inside the one-pixel frame, so no frame pixel is counted as text. Each match
    // adds 1, as a true comparison converts to 1.
    int textPixels = 0;
    for (int y = 2; y < h - 2; ++y)
        for (int x = 4; x < w - 4; ++x) textPixels += pixel(x, y) == rgb(COLOR_INFOTEXT);
    EXPECT_GT(textPixels, 20) << "the text is drawn in the tooltip text colour";
}

// The right edge shifts the tip: at x = 750 it would end at 850, so it starts at 800 - 100 = 700.
// The bottom edge flips it above the pointer instead: at y = 595 it starts at 595 - 20 = 575,
// where a mere shift would give 580 and cover the pointer.
TEST(ToolTipGeometryTest, TheTipStaysOnTheScreen) {
    const SIZE screen{800, 600};
    const SIZE tip{100, 20};
    struct Case {
        POINT pointer;
        POINT expected;
    };
    for (const Case& c : {
             Case{{50, 50}, {50, 50 + ToolTipGeometry::kBelowPointer}},    // below, starting at the hot spot
             Case{{750, 50}, {700, 50 + ToolTipGeometry::kBelowPointer}},  // moved left at the right edge
             Case{{50, 590}, {50, 570}},                                   // above the pointer at the bottom
             Case{{790, 595}, {700, 575}},                                 // both
         }) {
        const POINT at = ToolTipGeometry::Placement(c.pointer, tip, screen);
        EXPECT_EQ(at, c.expected) << c.pointer.x << "," << c.pointer.y;
    }
}

}  // namespace
