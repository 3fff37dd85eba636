// `tonecast FILE`: the file is opened as Open opens it, once the dialog shows.
#include <sstream>

#include "app/AppFixture.h"
#include "app/ScriptedSession.h"
#include "midi/MidiFixtures.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

std::string TextOf(HWND hwnd) {
    // The zero fill leaves an empty string when no text is copied.
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST_F(AppTest, FileOnTheCommandLineIsOpenedAtStart) {
    home.CreateMusicFolder();
    const std::string midi = home.Home() + "/tune.mid";
    ASSERT_TRUE(midi::fixtures::WriteFile(midi, midi::fixtures::CMajorScale(0)));
    // The session writes to these two streams, and both must still be empty at the end: a
    // successful opening prints nothing.
    std::ostringstream out;
    std::ostringstream err;
    ScriptedSession opener(StartRequest{{midi}, false, {}}, out, err, false);
    // Start comes before RunDialog, since RunDialog returns only after the dialog has ended.
    opener.Start();
    RunDialog([&](ConverterDialog& dlg) {
        HWND h = dlg.GetSafeHwnd();
        // The opening happens while the dialog runs, so messages are pumped until the session is
        // done, for at most 5000 ms. The checks below would otherwise read the unopened state.
        ASSERT_TRUE(win::testing::PumpUntil([&] { return opener.Done(); }, 5000));
        EXPECT_EQ("tune.mid   00:00:04", TextOf(h));
        EXPECT_EQ(home.MusicFolder() + "/tune.wav", TextOf(GetDlgItem(h, IDC_OUTPUT_EDIT)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_PLAY)) && IsWindowEnabled(GetDlgItem(h, IDC_CONVERT)))
            << "the clip is loaded";
        // Opened, not converted: the dialog is the person's from here on.
        EXPECT_EQ("Status : Ready", TextOf(GetDlgItem(h, IDC_STATUS)));
        win::testing::PressKey(h, VK_ESCAPE);
    });
    EXPECT_EQ("", out.str());
    EXPECT_EQ("", err.str());
}
