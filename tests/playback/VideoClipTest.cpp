// A real clip with pictures through the player: the video branch of the
// playback graph, attached to the player's window as the load does it.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/Testing.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "support/TempHome.h"
#include "support/clips/TestClips.h"
#include "support/loop/BoxAnswerer.h"
#include "platform/afx/CWinApp.h"

namespace {

// Gives each test a visible owner window and a freshly written Ogg clip. The tests keep their
// player as a local, so it is destroyed before TearDown counts the COM objects.
class VideoClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VideoClipTestOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_POPUP | WS_VISIBLE, 300, 500, 200, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
        clip = home.Home() + "/clip.ogg";
        // The default shape has to stay 320 by 240, the size the first test expects of the window
        // and the picture.
        ASSERT_TRUE(clips::WriteOggClip(clip, clips::ClipShape{}));
        objectsBefore = com::testing::LiveObjectCount();
    }
    void TearDown() override {
        com::testing::ClearFaults();
        DestroyWindow(owner);
        EXPECT_EQ(objectsBefore, com::testing::LiveObjectCount()) << "every COM object is released";
        CoUninitialize();
    }

    TempHome home;
    HWND owner = nullptr;
    std::string clip;
    long objectsBefore = 0;
};

TEST_F(VideoClipTest, AClipWithVideoShowsItsWindowAtTheClipsSizeWithThePictureFittedToIt) {
    ClipPlayer player(GetModuleHandleA(nullptr), owner);
    std::snprintf(player.m_szFileName, sizeof player.m_szFileName, "%s", clip.c_str());
    ASSERT_TRUE(player.LoadClip());
    EXPECT_FALSE(player.m_bAudioOnly);
    EXPECT_TRUE(player.m_bVideoShown);
    EXPECT_TRUE(IsWindowVisible(player.m_hWnd));
    RECT client{};
    GetClientRect(player.m_hWnd, &client);
    // The client area is compared, so borders and caption do not count. The extra parentheses keep
    // the macro from splitting its arguments at the commas in the braces.
    EXPECT_EQ((RECT{0, 0, 320, 240}), client);
    // No expected value is -1, so a value left unwritten shows up.
    LONG left = -1, top = -1, width = -1, height = -1;
    ASSERT_EQ(S_OK, player.pVW->GetWindowPosition(&left, &top, &width, &height));
    EXPECT_EQ((std::vector<LONG>{0, 0, 320, 240}), (std::vector<LONG>{left, top, width, height}));
    OAHWND videoOwner = 0;
    player.pVW->get_Owner(&videoOwner);
    // With the player's window as owner, the picture's position is relative to that window's
    // client area: 0, 0 is its top left corner.
    EXPECT_EQ(reinterpret_cast<OAHWND>(player.m_hWnd), videoOwner);
    player.UnloadClip();
}

TEST_F(VideoClipTest, APictureThatCannotBePlacedFailsTheLoadAndLeavesNothing) {
    BoxAnswerer answerer;
    com::testing::FailNext("SetWindowPosition", E_FAIL);
    ClipPlayer player(GetModuleHandleA(nullptr), owner);
    std::snprintf(player.m_szFileName, sizeof player.m_szFileName, "%s", clip.c_str());
    EXPECT_FALSE(player.LoadClip());
    // One failure gives two boxes: InitVideoWindow reports the call that failed, then its caller
    // reports InitVideoWindow with the same code. The innermost comes first.
    ASSERT_EQ(2u, answerer.boxes.size());
    EXPECT_EQ("FAILED(hr=0x80004005) in pVW->SetWindowPosition(rect.left, rect.top, rect.right, rect.bottom)\n",
              answerer.boxes[0].text);
    EXPECT_EQ("FAILED(hr=0x80004005) in InitVideoWindow(1, 1)\n", answerer.boxes[1].text);
    EXPECT_EQ(Closed, player.m_state);
    EXPECT_EQ(nullptr, player.pGB);
    EXPECT_EQ(nullptr, player.m_hWnd);
    // The failure comes late in the load, after the graph exists, so these checks show that what
    // was already built is taken down again.
    EXPECT_FALSE(player.m_bVideoShown);
}

}  // namespace
