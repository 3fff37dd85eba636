/*
 * Drives a ClipPlayer over a one-second MIDI clip, from load through playback and stop to unload,
 * and through failures of its load. The fixture starts the platform and COM, creates an owner
 * window and writes the clip; Load then gives a test a player bound to both. What the player posts
 * to its owner reaches OwnerProc, which records it through g_log, but only while a test pumps
 * messages. Faults set with FailNext make a chosen call fail, and TearDown compares the count of
 * live COM objects with the one taken in SetUp.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "midi/MidiFixtures.h"
#include "platform/com/Testing.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"
#include "support/loop/BoxAnswerer.h"
#include "support/TempHome.h"
#include "platform/afx/CWinApp.h"
#include "platform/com/Faults.h"

namespace {

// The player's owner: records what the player posts to it.
struct OwnerLog {
    // The whole wParam is kept, so a command equals its bare ID only if the high word, the
    // notification code, is zero.
    std::vector<WPARAM> commands;
    int ticks = 0;
};
// A window procedure gets no fixture pointer, so the current test's log is reached through this
// global. It is null outside SetUp and TearDown, and OwnerProc then records nothing.
OwnerLog* g_log = nullptr;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_log != nullptr && message == WM_COMMAND) g_log->commands.push_back(wParam);
    if (g_log != nullptr && message == WM_PLAYER_TICK) ++g_log->ticks;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A second of music: two half notes at 120 bpm.
midi::fixtures::Bytes OneSecond() {
    using midi::fixtures::TrackBuilder;
    // At 480 ticks and 500000 us a quarter, each note lasts 480 ticks or 0.5 s; the second starts
    // as the first ends, which makes 1 s.
    return midi::fixtures::Smf(0, 480,
                               {TrackBuilder()
                                    .Tempo(0, 500000)
                                    .NoteOn(0, 0, 60, 100)
                                    .NoteOff(480, 0, 60)
                                    .NoteOn(0, 0, 64, 100)
                                    .NoteOff(480, 0, 64)
                                    .Build()});
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        g_log = &log;
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClipPlayerTestOwner";
        // The result is not checked: an earlier test in the same process may have registered the
        // class already, with the same procedure.
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_POPUP, 0, 200, 100, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
        clip = home.Home() + "/clip.mid";
        ASSERT_TRUE(midi::fixtures::WriteFile(clip, OneSecond()));
        // Counted last, so that objects made by the setup itself are not taken for leaks of the
        // player.
        objectsBefore = com::testing::LiveObjectCount();
    }
    void TearDown() override {
        // A fault that no call used up would otherwise fail a call in a later test.
        com::testing::ClearFaults();
        DestroyWindow(owner);
        // Cleared only after the window is gone: messages sent during DestroyWindow still find a
        // live log, and none can reach it once the fixture dies.
        g_log = nullptr;
        EXPECT_EQ(objectsBefore, com::testing::LiveObjectCount()) << "every COM object is released";
        CoUninitialize();
    }

    // The file name has to be in place before LoadClip. A failed load is recorded but the player
    // is still returned, so a test goes on to its own checks.
    std::unique_ptr<ClipPlayer> Load() {
        auto player = std::make_unique<ClipPlayer>(GetModuleHandleA(nullptr), owner);
        std::snprintf(player->m_szFileName, sizeof player->m_szFileName, "%s", clip.c_str());
        EXPECT_TRUE(player->LoadClip());
        return player;
    }
    // Needs a loaded player, as pMS is used unchecked. The result is in units of 100 ns; -1 stays
    // if the call writes nothing, and passes neither for the start nor for progress.
    LONGLONG Position(ClipPlayer& player) {
        LONGLONG now = -1;
        player.pMS->GetCurrentPosition(&now);
        return now;
    }

    TempHome home;
    OwnerLog log;
    HWND owner = nullptr;
    std::string clip;
    long objectsBefore = 0;
};

}  // namespace

TEST_F(ClipPlayerTest, ALoadedClipWaitsHiddenAtItsStartAndTicksEverySecond) {
    auto player = Load();
    EXPECT_EQ(Stopped, player->m_state);
    EXPECT_TRUE(player->m_bAudioOnly);
    ASSERT_TRUE(IsWindow(player->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(player->m_hWnd)) << "a MIDI clip never shows its window";
    EXPECT_FALSE(player->m_bVideoShown);
    // The tick arrives as a window message, hence the pumping; three seconds leave room for a
    // period of one.
    EXPECT_TRUE(win::testing::PumpUntil([&] { return log.ticks >= 1; }, 3000)) << "no tick while stopped";
    player->UnloadClip();
    EXPECT_EQ(Closed, player->m_state);
    EXPECT_EQ(nullptr, player->m_hWnd);
}

TEST_F(ClipPlayerTest, TheEndOfTheClipStopsRewindsAndPostsTheStopCommand) {
    // Real-time pace is what makes the bound on the position after the restart meaningful.
    home.SetCardPace("real-time");
    auto player = Load();
    player->StartPlayback();
    EXPECT_EQ(Running, player->m_state);

    // Start while running only sets the rate: Run is not called again, so
    // the fault set on it is still waiting.
    com::testing::FailNext("Run", E_FAIL);
    player->StartPlayback();
    EXPECT_EQ(Running, player->m_state);
    // Still pending, so the second start did not reach Run. The restart further down relies on the
    // fault being gone by then.
    EXPECT_EQ(E_FAIL, com::CheckFault("Run"));

    ASSERT_TRUE(win::testing::PumpUntil([&] { return !log.commands.empty(); }, 10000)) << "the end never came";
    // Comparing the whole list also shows that the command came once and no other came with it.
    EXPECT_EQ(std::vector<WPARAM>{IDC_STOP}, log.commands);
    EXPECT_EQ(Stopped, player->m_state);
    EXPECT_EQ(0, Position(*player));

    // The next conversion plays the clip again from its start: at the pace
    // of real time its position cannot be further than the time since.
    const auto restarted = std::chrono::steady_clock::now();
    player->StartPlayback();
    EXPECT_EQ(Running, player->m_state);
    EXPECT_TRUE(win::testing::PumpUntil([&] { return Position(*player) > 0; }, 5000)) << "it does not play";
    // The position is read before the elapsed time, so a delay between the two can only loosen the
    // bound.
    const LONGLONG position = Position(*player);
    const auto since =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - restarted);
    // Microseconds times 10 are units of 100 ns, plus 0.1 s of slack. 50 ms after the restart the
    // limit is 500,000 + 1,000,000 units, or 0.15 s; going on from the end of the clip would show
    // about 10,000,000.
    EXPECT_LE(position, since.count() * 10 + 1'000'000) << "it went on from where it was";
    player->StopPlayback();
    EXPECT_EQ(Stopped, player->m_state);
    player->StopPlayback();  // in Stopped: nothing but the title
    EXPECT_EQ(Stopped, player->m_state);
    player->UnloadClip();
}

TEST_F(ClipPlayerTest, EveryLoadFailureIsReportedAndLeavesNothingLoaded) {
    // Each row names the call to fail and the box expected for it. 0x80004005 is E_FAIL, and the
    // text quotes the failing call with its arguments, so it has to match to the letter.
    // RenderFile alone gives a message meant for the user.
    const struct {
        const char* fault;
        const char* caption;
        const char* text;
    } cases[] = {
        {"CoCreateInstance:FilterGraph", "Message",
         "FAILED(hr=0x80004005) in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, "
         "(void **)&pGB)\n"},
        {"RenderFile", "Error",
         "Cannot play the file.  The file is either corrupt or\nthe player does not support the format you are trying "
         "to play.\nIf you want more decoders, please visit our website."},
        {"QueryInterface:IMediaControl", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IMediaControl, (void **)&pMC)\n"},
        {"QueryInterface:IMediaEventEx", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IMediaEventEx, (void **)&pME)\n"},
        {"QueryInterface:IMediaSeeking", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IMediaSeeking, (void **)&pMS)\n"},
        {"QueryInterface:IVideoWindow", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IVideoWindow, (void **)&pVW)\n"},
        {"QueryInterface:IBasicVideo", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IBasicVideo, (void **)&pBV)\n"},
        {"QueryInterface:IBasicAudio", "Message",
         "FAILED(hr=0x80004005) in pGB->QueryInterface(IID_IBasicAudio, (void **)&pBA)\n"},
        {"SetNotifyWindow", "Message",
         "FAILED(hr=0x80004005) in pME->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), WM_GRAPHNOTIFY_PLAYER, 0)\n"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so boxes holds that case's only, and before the load, which
        // puts up the box.
        BoxAnswerer answerer;
        com::testing::FailNext(c.fault, E_FAIL);
        ClipPlayer player(GetModuleHandleA(nullptr), owner);
        std::snprintf(player.m_szFileName, sizeof player.m_szFileName, "%s", clip.c_str());
        EXPECT_FALSE(player.LoadClip()) << c.fault;
        // An ASSERT, because boxes[0] is read next.
        ASSERT_EQ(1u, answerer.boxes.size()) << c.fault;
        EXPECT_EQ(c.caption, answerer.boxes[0].caption) << c.fault;
        EXPECT_EQ(c.text, answerer.boxes[0].text) << c.fault;
        EXPECT_EQ(Closed, player.m_state) << c.fault;
        EXPECT_EQ(nullptr, player.pGB) << c.fault;
        EXPECT_EQ(nullptr, player.m_hWnd) << c.fault;
        // Keeps a fault that was never reached out of the next case.
        com::testing::ClearFaults();
    }
}
