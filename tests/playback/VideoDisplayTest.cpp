// The picture of a clip with video in the player's window: how the window is
// fitted to it and refits it, its right-click menu and its stacking toggle.
// The graph's video is a spy here, so that what the player asks of it is
// seen exactly; the real video branch is the media tests' concern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/MidiFixtures.h"
#include "platform/com/ComObject.h"
#include "platform/com/Testing.h"
#include "platform/display/headless/HeadlessState.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "platform/win/Testing.h"
#include "platform/win/window/WindowTable.h"
#include "playback/ClipPlayer.h"
#include "res/ProgramResourceParts.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/TempHome.h"
#include "support/loop/BoxAnswerer.h"
#include "support/loop/RunSoon.h"
#include "platform/afx/CWinApp.h"
#include "platform/com/Faults.h"

namespace {

// Read before any test can click: the value the process starts with.
const BOOL g_raiseAtStart = g_bRaisePreviewNext;

// One object stands in for both interfaces the player holds. It remembers the owner, style,
// message drain and last position for the tests to compare. The other setters answer S_OK and
// record nothing, so a test cannot tell whether they were called.
class VideoSpy final : public com::Object<IVideoWindow, IBasicVideo> {
public:
    HRESULT put_Visible(LONG) override { return S_OK; }
    HRESULT get_Visible(LONG* visible) override {
        *visible = OATRUE;
        return S_OK;
    }
    HRESULT put_Owner(OAHWND value) override {
        owner = value;
        return S_OK;
    }
    HRESULT get_Owner(OAHWND* value) override {
        *value = owner;
        return S_OK;
    }
    HRESULT put_WindowStyle(LONG value) override {
        style = value;
        return S_OK;
    }
    HRESULT get_WindowStyle(LONG* value) override {
        *value = style;
        return S_OK;
    }
    HRESULT put_MessageDrain(OAHWND value) override {
        drain = value;
        return S_OK;
    }
    HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override {
        // The fault is looked up before anything is stored, so a call made to fail leaves the old
        // position in place. The string is the key that FailNext must be given.
        const HRESULT hr = com::CheckFault("SetWindowPosition");
        if (FAILED(hr)) return hr;
        position = {left, top, width, height};
        return S_OK;
    }
    HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override {
        *left = position[0];
        *top = position[1];
        *width = position[2];
        *height = position[3];
        return S_OK;
    }
    HRESULT NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    // The fixed 320 by 240 picture is where the Fit(320, 240) expectations come from; change the
    // two together.
    HRESULT GetVideoSize(LONG* width, LONG* height) override {
        *width = 320;
        *height = 240;
        return S_OK;
    }

    // What a new video window of the graph has: an overlapped window's style.
    LONG style = static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS);
    OAHWND owner = 0;
    OAHWND drain = 0;
    // No fit yields -1 for a size, so reading Fit(320, 240) here proves that the player placed the
    // picture.
    std::vector<LONG> position{-1, -1, -1, -1};
};

// Keeps the whole wParam of WM_COMMAND. The command id is in its low word and the notification
// code in its high word, so comparing an entry with a bare id also requires the high word to be
// zero.
struct OwnerLog {
    std::vector<WPARAM> commands;
};
// A window procedure has no parameter for the fixture, so it finds the log through this pointer.
// SetUp sets it before the owner window is created, and TearDown clears it after that window is
// destroyed.
OwnerLog* g_log = nullptr;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_log != nullptr && message == WM_COMMAND) g_log->commands.push_back(wParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Gives a reference to the surface's own state, or to an empty one when the window has no surface.
// A count to be compared across a click therefore has to be copied into a variable first, as the
// stacking test does with raiseCount.
const display::headless::SurfaceState& SurfaceOf(HWND top) {
    static const display::headless::SurfaceState none;
    win::core::WindowRecord* w = win::core::Find(top);
    if (!w || !w->frame || !w->frame->surface) return none;
    const display::headless::SurfaceState* state = display::headless::StateOf(w->frame->surface.get());
    return state ? *state : none;
}

// The window must already have a surface, because nothing on the way to it is checked here.
// Pumping afterwards lets the window's handlers run before the caller looks at the result.
void DesktopSays(HWND top, display::InputEvent event) {
    display::headless::DeliverInput(win::core::Find(top)->frame->surface.get(), event);
    win::testing::PumpIdle();
}

void LeftClick(HWND top) {
    win::testing::MouseDown(top, 10, 10);
    win::testing::MouseUp(top, 10, 10);
    win::testing::PumpIdle();
}

// Left, top, width and height in the order SetWindowPosition takes them. The origin is zero
// because the picture is a child placed in the window's client area.
std::vector<LONG> Fit(LONG width, LONG height) { return {0, 0, width, height}; }

class VideoDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramResources(); }
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // Must precede CreateWindowExA, since creating the window already sends messages to
        // OwnerProc.
        g_log = &log;
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VideoDisplayTestOwner";
        // The result is not looked at: from the second test in the process on, the name is already
        // registered, and the class from before has the same procedure.
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_POPUP | WS_VISIBLE, 300, 500, 200, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
        // The menu's steps need the clip still playing between them: at the
        // built-in card's free pace it would be over in a moment.
        home.SetCardPace("real-time");
        clip = home.Home() + "/clip.mid";
        using midi::fixtures::TrackBuilder;
        // One note of 1920 ticks at 480 to the quarter lasts four quarters, which is two seconds
        // at MIDI's default of 120 beats a minute. That is how long the menu test's steps have
        // while the clip is running.
        ASSERT_TRUE(midi::fixtures::WriteFile(
            clip, midi::fixtures::Smf(0, 480, {TrackBuilder().NoteOn(0, 0, 60, 100).NoteOff(1920, 0, 60).Build()})));
        // Taken last, so that objects created while the platform starts do not count as leaks of
        // the test.
        objectsBefore = com::testing::LiveObjectCount();
    }
    // Queued steps go first, because their lambdas refer to locals of a test body that has already
    // ended. Clearing the faults keeps one that was armed but never hit from failing a call in the
    // next test. The object count is compared before COM is shut down.
    void TearDown() override {
        DropPendingSteps();
        com::testing::ClearFaults();
        display::headless::ResetWorkArea();
        DestroyWindow(owner);
        g_log = nullptr;
        EXPECT_EQ(objectsBefore, com::testing::LiveObjectCount()) << "every COM object is released";
        CoUninitialize();
    }

    // A loaded clip whose graph's video is the spy, not yet shown.
    std::unique_ptr<ClipPlayer> LoadWithSpy() {
        auto player = std::make_unique<ClipPlayer>(GetModuleHandleA(nullptr), owner);
        std::snprintf(player->m_szFileName, sizeof player->m_szFileName, "%s", clip.c_str());
        // Loading has to come before the swap, since it is what builds the graph. The video
        // pointers it leaves behind are released before being overwritten; otherwise TearDown's
        // count would find them alive.
        EXPECT_TRUE(player->LoadClip());
        com::ReleaseAndClear(player->pVW);
        com::ReleaseAndClear(player->pBV);
        // The reference from new belongs to pVW and the added one to pBV, so the player can
        // release both pointers independently. The fixture's own pointer is not counted and must
        // not be used once the player has let go of them.
        spy = new VideoSpy();
        player->pVW = spy;
        spy->AddRef();
        player->pBV = spy;
        return player;
    }
    std::unique_ptr<ClipPlayer> ShowWithSpy() {
        auto player = LoadWithSpy();
        EXPECT_EQ(S_OK, player->ShowVideo());
        return player;
    }

    TempHome home;
    OwnerLog log;
    HWND owner = nullptr;
    std::string clip;
    VideoSpy* spy = nullptr;  // held by the player
    long objectsBefore = 0;
};

TEST_F(VideoDisplayTest, TheVideoBecomesABorderlessChildAndTheWindowShowsItAtItsSizeInsideTheWorkArea) {
    // A panel along the top and one along the left edge.
    display::headless::SetWorkArea(64, 48, 1280 - 64, 1024 - 48);
    auto player = ShowWithSpy();

    // WS_OVERLAPPEDWINDOW loses its caption and sizing frame and gains WS_CHILD, while the system
    // menu and the two box bits stay. WS_OVERLAPPED is zero and adds nothing to the expected
    // value.
    EXPECT_EQ(
        static_cast<LONG>(WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_CHILD),
        spy->style);
    EXPECT_EQ(reinterpret_cast<OAHWND>(player->m_hWnd), spy->owner);
    EXPECT_EQ(reinterpret_cast<OAHWND>(player->m_hWnd), spy->drain) << "input on the picture reaches the window";
    RECT client{};
    GetClientRect(player->m_hWnd, &client);
    EXPECT_EQ((RECT{0, 0, 320, 240}), client);
    EXPECT_EQ(Fit(320, 240), spy->position);
    EXPECT_TRUE(player->m_bVideoShown);
    EXPECT_TRUE(IsWindowVisible(player->m_hWnd));

    RECT placed{};
    GetWindowRect(player->m_hWnd, &placed);
    // The offsets count from the work area's corner and not from the screen's: 64 + 100 = 164
    // across and 48 + 5 = 53 down.
    EXPECT_EQ(64 + 100, placed.left);
    EXPECT_EQ(48 + 5, placed.top) << "near the top of the work area, never under the panel";
    player->UnloadClip();
    EXPECT_FALSE(player->m_bVideoShown);
}

TEST_F(VideoDisplayTest, APictureThatCannotBePlacedIsReportedTwiceAndTheWindowStaysHidden) {
    BoxAnswerer answerer;
    auto player = LoadWithSpy();
    // Armed after loading, so the failure meets the placing done by ShowVideo.
    com::testing::FailNext("SetWindowPosition", E_FAIL);
    EXPECT_EQ(E_FAIL, player->ShowVideo());
    // The error is reported once where the call failed and again by the caller of InitVideoWindow,
    // so the inner message comes first. 0x80004005 is E_FAIL.
    ASSERT_EQ(2u, answerer.boxes.size());
    EXPECT_EQ("Message", answerer.boxes[0].caption);
    EXPECT_EQ("FAILED(hr=0x80004005) in pVW->SetWindowPosition(rect.left, rect.top, rect.right, rect.bottom)\n",
              answerer.boxes[0].text);
    EXPECT_EQ("FAILED(hr=0x80004005) in InitVideoWindow(1, 1)\n", answerer.boxes[1].text);
    EXPECT_FALSE(player->m_bVideoShown);
    EXPECT_FALSE(IsWindowVisible(player->m_hWnd));

    // Without a video size there is nothing to fit, and nothing fails.
    com::ReleaseAndClear(player->pBV);
    EXPECT_EQ(0, player->InitVideoWindow(1, 1));
    player->UnloadClip();
}

TEST_F(VideoDisplayTest, MovingMinimisingAndRestoringRefitTheVideoToTheClientArea) {
    auto player = ShowWithSpy();
    const HWND window = player->m_hWnd;
    // Written over the recorded position before a move or restore. If the player does not refit,
    // the sevens remain and the comparison fails; without them the fit from an earlier step would
    // pass unnoticed.
    const std::vector<LONG> stale{7, 7, 7, 7};
    using Kind = display::InputEvent::Kind;

    spy->position = stale;
    // The outer size given equals the client size expected, so this also relies on the window
    // having no frame.
    MoveWindow(window, 150, 60, 320, 240, TRUE);
    EXPECT_EQ(Fit(320, 240), spy->position) << "moved by the program";

    spy->position = stale;
    display::InputEvent moved;
    moved.kind = Kind::Moved;
    moved.x = 200;
    moved.y = 90;
    DesktopSays(window, moved);
    EXPECT_EQ(Fit(320, 240), spy->position) << "moved by the desktop";

    ShowWindow(window, SW_MINIMIZE);
    // Reset after minimising, so that only the restore can account for the new fit.
    spy->position = stale;
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(Fit(320, 240), spy->position) << "restored by the program";

    display::InputEvent state;
    state.kind = Kind::Minimized;
    DesktopSays(window, state);
    EXPECT_TRUE(IsIconic(window));
    spy->position = stale;
    state.kind = Kind::Restored;
    DesktopSays(window, state);
    EXPECT_EQ(Fit(320, 240), spy->position) << "restored by the desktop";
    player->UnloadClip();
}

// The right-click menu, opened where the click was, offers what the state
// allows; each item does what it says, Close included (the owner's Close
// command), through the keyboard as a person would pick it.
TEST_F(VideoDisplayTest, TheMenuOffersWhatTheStateAllowsAndEachItemDoesWhatItSays) {
    auto player = ShowWithSpy();
    const HWND window = player->m_hWnd;
    // The rows form a chain: the state after one is the state the next begins in. Down skips
    // greyed items, so the count runs over the enabled ones. In Paused, two presses pass Play and
    // land on Stop; in Stopped, two pass Play and land on Close.
    struct Step {
        ClipState state;
        std::vector<UINT> enabled;
        int downs;  // to the item picked
        ClipState after;
    } steps[] = {
        {Stopped, {ID_PREVIEW_PLAY, ID_PREVIEW_CLOSE}, 1, Running},
        {Running, {ID_PREVIEW_PAUSE, ID_PREVIEW_STOP, ID_PREVIEW_CLOSE}, 1, Paused},
        {Paused, {ID_PREVIEW_PLAY, ID_PREVIEW_STOP, ID_PREVIEW_CLOSE}, 2, Stopped},
        {Stopped, {ID_PREVIEW_PLAY, ID_PREVIEW_CLOSE}, 2, Stopped},  // Close
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.state, player->m_state);
        std::vector<UINT> enabled;
        RECT popupRect{};
        bool shown = false;
        // Queued before the click because an open menu runs its own message loop, and the step has
        // to be carried out from inside it. It captures this iteration's locals by reference, so
        // the loop waits for shown before moving on.
        RunSoon([&] {
            HWND popup = win::testing::ActiveTopLevel();
            HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
            // For an item that is not in the menu GetMenuState returns all bits set, which
            // includes MF_GRAYED, so a missing item counts as not offered.
            for (UINT id : {ID_PREVIEW_PLAY, ID_PREVIEW_PAUSE, ID_PREVIEW_STOP, ID_PREVIEW_CLOSE})
                if (!(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)) enabled.push_back(id);
            GetWindowRect(popup, &popupRect);
            shown = true;
            for (int i = 0; i < step.downs; ++i) win::testing::PressKey(popup, VK_DOWN);
            win::testing::PressKey(popup, VK_RETURN);
        });
        win::testing::MouseDown(window, 30, 40, 3);
        win::testing::MouseUp(window, 30, 40, 3);
        ASSERT_TRUE(win::testing::PumpUntil([&] { return shown; }, 5000)) << "no menu on a right click";
        // The result is ignored because the state is compared below, with a better message. In the
        // Close row the state is Stopped from the start, so this returns at once and the command
        // itself is awaited after the loop.
        win::testing::PumpUntil([&] { return player->m_state == step.after; }, 2000);
        EXPECT_EQ(step.enabled, enabled) << "in state " << step.state;
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left + 30, popupRect.left);
        EXPECT_EQ(placed.top + 40, popupRect.top);
        EXPECT_EQ(step.after, player->m_state);
    }
    EXPECT_TRUE(win::testing::PumpUntil([&] { return !log.commands.empty(); }, 2000));
    // The log spans all four menus, so this also shows that Play, Pause and Stop sent the owner no
    // command.
    EXPECT_EQ(std::vector<WPARAM>{IDC_CLOSE_CLIP}, log.commands) << "Close asks the owner to close the clip";

    // Without its menu, a right click says so and does nothing else.
    win::resources::RegisterMenu(IDR_PREVIEW_MENU, nullptr);
    BoxAnswerer answerer;
    // The menu is put back before the first assertion, as a failing ASSERT leaves the test at once
    // and would leave later tests without it.
    player->ShowPreviewMenu(POINT{30, 40});
    res::RegisterPreviewMenu();
    ASSERT_EQ(1u, answerer.boxes.size());
    EXPECT_EQ("error", answerer.boxes[0].caption);
    EXPECT_EQ("error", answerer.boxes[0].text);
    EXPECT_EQ(Stopped, player->m_state);
    player->UnloadClip();
}

TEST_F(VideoDisplayTest, LeftClicksAlternateBetweenRaisingTheVideoAndPinningTheDialogAlsoAcrossClips) {
    EXPECT_TRUE(g_raiseAtStart) << "the first click of the process raises the video";
    // The flag is global to the process and earlier clicks may have turned it, so the test sets
    // its own starting point. The owner is pinned for the same reason: letting go must be a
    // visible change.
    g_bRaisePreviewNext = TRUE;
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    auto first = ShowWithSpy();
    // Showing the window may already have raised it, so the click is measured against this count
    // and not against zero.
    int raised = SurfaceOf(first->m_hWnd).raiseCount;
    LeftClick(first->m_hWnd);
    EXPECT_FALSE(SurfaceOf(owner).keepAbove) << "the dialog lets go of the top";
    EXPECT_GT(SurfaceOf(first->m_hWnd).raiseCount, raised) << "the video comes above it";
    EXPECT_FALSE(g_bRaisePreviewNext);

    LeftClick(first->m_hWnd);
    EXPECT_TRUE(SurfaceOf(owner).keepAbove) << "the second click pins the dialog above all windows";
    EXPECT_TRUE(g_bRaisePreviewNext);
    first->UnloadClip();

    // A new player, but the same global flag: the second click on the first clip left it TRUE, so
    // this clip's first click raises again.
    auto second = ShowWithSpy();
    raised = SurfaceOf(second->m_hWnd).raiseCount;
    LeftClick(second->m_hWnd);
    EXPECT_FALSE(SurfaceOf(owner).keepAbove) << "the next clip goes on where the last one stopped";
    EXPECT_GT(SurfaceOf(second->m_hWnd).raiseCount, raised);
    LeftClick(second->m_hWnd);
    EXPECT_TRUE(SurfaceOf(owner).keepAbove);
    second->UnloadClip();
    SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace
