// The program under a window manager (openbox, as ./test.sh runs the
// real-window tests): a MIDI file opened puts no window of its player on the
// screen and leaves the dialog with the keyboard, a clip larger than the
// screen gets a preview window whose frame lies wholly inside the work area,
// and every window of ours carries the program's icon for the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "RealDialogFixture.h"
#include "WindowManagerProbe.h"
#include "XTestInput.h"
#include "midi/MidiFixtures.h"
#include "platform/win/Dialog.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"
#include "support/clips/TestClips.h"
#include "support/loop/RunSoon.h"

namespace {

class WindowManagerTest : public RealDialogFixture {
protected:
    void SetUp() override {
        RealDialogFixture::SetUp();
        if (IsSkipped()) return;
        if (!probe.Running()) GTEST_SKIP() << "no window manager runs on the display";
    }

    // Runs the dialog with the pointer off every control, so that no tip
    // shows up among our windows.
    void RunWithDialog(const std::function<void(HWND)>& act) {
        RunDialog([&](HWND h, GtkWidget*) {
            xtest::MovePointer(1279, 1023);
            act(h);
        });
    }

    void Open(HWND dialog, const std::string& path) {
        win::testing::QueueFileDialogAnswer(path);
        win::testing::ClickCenter(GetDlgItem(dialog, IDC_OPEN));
    }

    // Every window of ours that the server shows, once the window manager
    // has handled all that was asked of it.
    std::vector<Window> Shown() {
        EXPECT_TRUE(probe.Settle()) << "the window manager did not answer";
        return probe.Viewable(WindowManagerProbe::OurToplevels());
    }

    WindowManagerProbe probe;
};

TEST_F(WindowManagerTest, OpeningAMidiFileShowsOnlyTheDialogWhichKeepsTheKeyboard) {
    const std::string midi = home.Home() + "/tune.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(midi, midi::fixtures::CMajorScale(0)));
    RunWithDialog([&](HWND h) {
        const Window dialog = XidOfTitle("SONOVELD");
        ASSERT_TRUE(win::testing::PumpUntil([&] { return probe.ActiveWindow() == dialog; }, 5000))
            << "the dialog never had the keyboard";
        Open(h, midi);
        EXPECT_TRUE(win::testing::PumpUntil([&] { return TextOf(h) == "tune.mid   00:00:04"; }, 5000))
            << "the caption is " << TextOf(h);
        ASSERT_NE(nullptr, g_pClipPlayer);
        const std::vector<Window> shown = Shown();
        EXPECT_EQ(std::vector<Window>{dialog}, shown) << "the player's window was put on the screen";
        EXPECT_EQ(dialog, probe.ActiveWindow()) << "the keyboard left the dialog";
        EXPECT_EQ(h, GetActiveWindow());
        win::testing::RequestClose(h);
    });
}

TEST_F(WindowManagerTest, AClipLargerThanTheScreenShowsWholeAndUndistortedInAFramedWindowInsideTheWorkArea) {
    const std::string clip = home.Home() + "/big.ogg";
    clips::ClipShape shape;
    shape.width = 1600;
    shape.height = 1200;
    shape.framesPerSecond = 5;
    shape.seconds = 2.0;
    ASSERT_TRUE(clips::WriteOggClip(clip, shape));
    RunWithDialog([&](HWND h) {
        Open(h, clip);
        Window preview = kNoWindow;
        ASSERT_TRUE(win::testing::PumpUntil([&] { return (preview = XidOfTitle("big.ogg  ")) != kNoWindow; }, 10000))
            << "the preview window never showed";
        ASSERT_TRUE(probe.Settle());
        RECT outer{};
        ASSERT_TRUE(win::testing::PumpUntil([&] { return probe.OuterRect(preview, &outer); }, 5000))
            << "the window manager put no frame around the preview window";
        const RECT work = probe.WorkArea();
        EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                    outer.bottom <= work.bottom)
            << "frame " << outer.left << "," << outer.top << " to " << outer.right << "," << outer.bottom
            << " leaves the work area " << work.right << "x" << work.bottom;
        RECT client{};
        GetClientRect(g_pClipPlayer->m_hWnd, &client);
        EXPECT_LT(client.right, shape.width) << "shown at a size that does not fit";
        EXPECT_LE(std::abs(client.right * shape.height - client.bottom * shape.width), shape.width)
            << "the picture is distorted: " << client.right << "x" << client.bottom;
        LONG left = -1, top = -1, width = -1, height = -1;
        g_pClipPlayer->pVW->GetWindowPosition(&left, &top, &width, &height);
        EXPECT_EQ((std::vector<LONG>{0, 0, client.right, client.bottom}), (std::vector<LONG>{left, top, width, height}))
            << "the picture fills the window";
        win::testing::RequestClose(h);
    });
}

TEST_F(WindowManagerTest, EveryWindowOfOursCarriesTheProgramsIcon) {
    const std::string clip = home.Home() + "/clip.ogg";
    ASSERT_TRUE(clips::WriteOggClip(clip, clips::ClipShape{}));
    // The dialog sets the program's icon itself (WM_SETICON); every other
    // window of ours shows the same pictures, not the desktop's generic one.
    std::vector<long> programIcon;
    auto expectIcons = [&](std::size_t count, const char* when) {
        std::vector<Window> shown;
        // The window manager maps a new window in its own time.
        EXPECT_TRUE(win::testing::PumpUntil([&] { return (shown = Shown()).size() == count; }, 5000))
            << when << ": " << shown.size() << " windows shown";
        for (Window w : shown)
            EXPECT_EQ(programIcon, probe.IconProperty(w)) << when << ": window " << w << " shows another icon";
    };
    RunWithDialog([&](HWND h) {
        programIcon = probe.IconProperty(XidOfTitle("SONOVELD"));
        ASSERT_GT(programIcon.size(), 2u) << "the dialog shows no icon";
        expectIcons(1, "the dialog");
        Open(h, clip);
        ASSERT_TRUE(win::testing::PumpUntil([&] { return XidOfTitle("clip.ogg  ") != kNoWindow; }, 10000));
        expectIcons(2, "the dialog and the preview window");

        // (The session answers message boxes before they are mapped; the
        // headless tests see that they get the icon as every top-level does.)
        bool aboutSeen = false;
        RunSoon([&] {
            aboutSeen = win::testing::PumpUntil([] { return XidOfTitle("About SONOVELD") != kNoWindow; }, 5000);
            expectIcons(3, "with the About box");
            // To the box itself: the window manager may not have given it
            // the keyboard yet, and Cancel sent to the dialog would not close it.
            PostMessageA(GetTopModalWindow(), WM_COMMAND, IDCANCEL, 0);
        });
        PostMessageA(h, WM_COMMAND, IDC_ABOUT, 0);
        EXPECT_TRUE(win::testing::PumpUntil([&] { return aboutSeen && GetActiveWindow() == h; }, 10000));
        DropPendingSteps();
        win::testing::RequestClose(h);
    });
}

}  // namespace
