/*
 * Tests how the converter dialog reads a clip's length, names it and starts and closes its player.
 * The length and name tests call the dialog's methods directly, without showing it. The player
 * tests run the dialog with RunDialog, act on it from the callback and end it with Escape. They
 * watch two things that have to change together: the global g_pClipPlayer and the path in
 * m_szMidiFile, both empty once a load fails or the clip is closed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/AppFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/com/Testing.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"

namespace {

class DialogClipTest : public AppTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the next line already uses home.
        AppTest::SetUp();
        home.CreateMusicFolder();
    }

    std::string Write(const std::string& name, const midi::fixtures::Bytes& bytes) {
        const std::string path = home.Home() + "/" + name;
        EXPECT_TRUE(midi::fixtures::WriteFile(path, bytes));
        return path;
    }
};

}  // namespace

TEST_F(DialogClipTest, TheTotalTimeIsTheMusicalLengthInWholeSecondsTruncated) {
    using namespace midi::fixtures;
    // A negative seconds value marks a file that must be refused. Where seconds is positive and
    // units is -1, the length is compared with kSpeedUpSeconds within 0.01 s instead of exactly.
    const struct {
        std::string name;
        Bytes bytes;
        LONGLONG units;  // -1: refused
        int seconds;
    } cases[] = {
        {"scale0.mid", CMajorScale(0), kScaleLength, 4},
        {"scale1.mid", CMajorScale(1), kScaleLength, 4},
        {"scale.rmi", RmiWrap(CMajorScale(0)), kScaleLength, 4},
        {"almost.mid", AlmostOneMinute(), kAlmostOneMinuteLength, 59},
        {"speedup.mid", SpeedUp(), -1, 12},
        {"truncated.mid", Truncated(), -1, -1},
        {"text.mid", NotMidi(), -1, -1},
    };
    // The dialog is not run in this test, so COM is opened here for ReadTotalTime.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const auto& c : cases) {
        ConverterDialog dlg;
        // 7 matches no expected result, so a refused file must leave both fields as they were,
        // neither cleared nor half written.
        dlg.m_llTotalTime = 7;
        dlg.m_nTotalSeconds = 7;
        std::snprintf(dlg.m_szMidiFile, sizeof dlg.m_szMidiFile, "%s", Write(c.name, c.bytes).c_str());
        const BOOL read = dlg.ReadTotalTime();
        if (c.seconds < 0) {
            EXPECT_FALSE(read) << c.name << ": a file that is not music is refused";
            EXPECT_EQ(7, dlg.m_llTotalTime) << c.name;
            EXPECT_EQ(7, dlg.m_nTotalSeconds) << c.name;
            continue;
        }
        ASSERT_TRUE(read) << c.name;
        if (c.units >= 0)
            EXPECT_EQ(c.units, dlg.m_llTotalTime) << c.name;
        else
            EXPECT_NEAR(kSpeedUpSeconds, dlg.m_llTotalTime / 1e7, 0.01) << c.name;
        // Whole seconds are cut off, not rounded: 59.9999999 s is 599,999,999 units and gives 59.
        EXPECT_EQ(c.seconds, dlg.m_nTotalSeconds) << c.name;
    }
    CoUninitialize();
}

// A path is cut after its last slash and keeps its dots, so my.song.mid stays whole. A source with
// an http or ftp scheme is shown uncut although it has slashes too.
TEST_F(DialogClipTest, TheDisplayNameIsTheFileNameOrAWholeUrl) {
    const struct {
        const char* source;
        const char* shown;
    } cases[] = {
        {"/home/ann/music/song.mid", "song.mid"},
        {"/home/ann/music/my.song.mid", "my.song.mid"},
        {"noextension", "noextension"},
        {"http://example.org/a.mid", "http://example.org/a.mid"},
        {"ftp://example.org/a.mid", "ftp://example.org/a.mid"},
    };
    for (const auto& c : cases) {
        char shown[260] = {};
        EXPECT_TRUE(ConverterDialog::MakeDisplayName(c.source, shown));
        EXPECT_STREQ(c.shown, shown);
    }
    char shown[260] = "kept";
    EXPECT_FALSE(ConverterDialog::MakeDisplayName("", shown));
}

TEST_F(DialogClipTest, AFileTheProbeRendersButThePlayerCannotLeavesNoPlayerAndNoPath) {
    const std::string clip = Write("scale.mid", midi::fixtures::CMajorScale(0));
    // Both start as the opposite of what is expected, so the checks after RunDialog fail if the
    // callback never got that far.
    BOOL started = TRUE;
    std::string pathAfter = "unchanged";
    RunDialog([&](ConverterDialog& dlg) {
        std::snprintf(dlg.m_szMidiFile, sizeof dlg.m_szMidiFile, "%s", clip.c_str());
        ASSERT_TRUE(dlg.ReadTotalTime());
        // Set after ReadTotalTime has succeeded, so that the failure falls on the player's own
        // load.
        com::testing::FailNext("RenderFile", E_FAIL);
        started = dlg.StartClipPlayer(dlg.m_szMidiFile);
        // Copied out because the dialog is looked at only inside the callback. The failed start
        // must have emptied the very field that was passed to it.
        pathAfter = dlg.m_szMidiFile;
        EXPECT_EQ(nullptr, g_pClipPlayer);
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
    EXPECT_FALSE(started);
    EXPECT_EQ("", pathAfter);
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    // Position 0 means that the text begins with these words; the rest is not compared.
    EXPECT_EQ(0u, session.boxes[0].text.find("Cannot play the file."));
}

TEST_F(DialogClipTest, AClipLoadedInTheDialogIsReleasedByTheCloseClipCommand) {
    const std::string clip = Write("scale.mid", midi::fixtures::CMajorScale(0));
    RunDialog([&](ConverterDialog& dlg) {
        std::snprintf(dlg.m_szMidiFile, sizeof dlg.m_szMidiFile, "%s", clip.c_str());
        ASSERT_TRUE(dlg.StartClipPlayer(dlg.m_szMidiFile));
        ASSERT_NE(nullptr, g_pClipPlayer);
        EXPECT_EQ(dlg.GetSafeHwnd(), GetActiveWindow()) << "the dialog keeps the keyboard after a load";
        // The player's window asks its owner to close the clip.
        PostMessageA(g_pClipPlayer->m_hWnd, WM_CLOSE, 0, 0);
        // The close request was posted, so it is handled while this loop pumps. The result can be
        // dropped because the next line checks the same condition.
        win::testing::PumpUntil([] { return g_pClipPlayer == nullptr; }, 3000);
        EXPECT_EQ(nullptr, g_pClipPlayer);
        // The path goes with the player, so the dialog no longer names a clip that is not loaded.
        EXPECT_STREQ("", dlg.m_szMidiFile);
        win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE);
    });
}
