/*
 * Runs the main dialog against prepared settings files, home folders and system versions, and
 * checks what it starts with and what it leaves on disk. Conditions are set before RunDialog,
 * because the dialog takes its values at start-up, and its text is copied out before the run ends.
 * The device, line and search flag are globals that AppTest::SetUp sets to zero, so they can still
 * be read after the run. Escape ends a run without saving, while a close request saves, and the
 * tests pick the one they need.
 */
#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "platform/system/SettingsStore.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "platform/system/Testing.h"

namespace {

// Reads the control itself, so a test sees what the user sees and not just the dialog's member.
// The returned std::string is a copy that outlives the local CString.
std::string OutputBoxText(ConverterDialog& dlg) {
    CString text;
    dlg.GetDlgItem(IDC_OUTPUT_EDIT)->GetWindowText(text);
    return static_cast<const char*>(text);
}

void PressEscape(ConverterDialog& dlg) { win::testing::PressKey(dlg.GetSafeHwnd(), VK_ESCAPE); }

}  // namespace

TEST_F(AppTest, FirstRunStartsWithDefaultsAndTheMusicFolder) {
    home.CreateMusicFolder();
    // Declared outside the run because RunDialog destroys its dialog before it returns.
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        EXPECT_EQ(std::string(dlg.m_strOutputFile), shown);
        EXPECT_EQ(0, dlg.m_bOnlyOnce);
        PressEscape(dlg);
    });
    EXPECT_EQ(home.MusicFolder() + "/", shown);
    EXPECT_EQ(0, nSoundCaptureIndex);
    // The start-up search finds the virtual card's loop-back line, its first.
    EXPECT_EQ(0, nCapturePinIndex);
    // SetUp left this at 0, so the 1 comes from the start-up search.
    EXPECT_EQ(1, nSearchFlag);
    EXPECT_TRUE(session.boxes.empty());
}

TEST_F(AppTest, BelowVersionSixTheHomeFolderIsTheDefaultAndNoFolderIsLookedUp) {
    sys::testing::SetReportedVersion(5, 1);
    // With the function gone, a lookup would bring up the error box that a later test expects; no
    // box therefore shows that none was tried.
    sys::testing::RemoveExport("shell32.dll", "SHGetFolderPathA");
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        PressEscape(dlg);
    });
    EXPECT_EQ(home.Home() + "/", shown);
    EXPECT_TRUE(session.boxes.empty()) << "an old system has no shell folder to ask for";
}

TEST_F(AppTest, StoredValuesWinOverTheDefaults) {
    home.CreateMusicFolder();
    home.WriteSettings("[Option]\nnSoundCaptureIndex=0\nnCapturePinIndex=2\nnSearchFlag=1\n"
                       "last_output_folder=/no/such/folder\nb_only_once=1\n");
    std::string shown;
    // Neither stored value of the flag, so a dialog that never ran cannot pass for one that read 0
    // or 1.
    int onlyOnce = -1;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        onlyOnce = dlg.m_bOnlyOnce;
        PressEscape(dlg);
    });
    // A stored folder is used as it stands, even when it no longer exists
    // and has no trailing slash.
    EXPECT_EQ("/no/such/folder", shown);
    EXPECT_EQ(1, onlyOnce);
    EXPECT_EQ(0, nSoundCaptureIndex);
    EXPECT_EQ(2, nCapturePinIndex) << "a found line is not searched for again";
    EXPECT_EQ(1, nSearchFlag);
}

TEST_F(AppTest, AMissingFolderFunctionIsReportedOnceAndTheHomeFolderUsed) {
    home.CreateMusicFolder();
    sys::testing::RemoveExport("shell32.dll", "SHGetFolderPathA");
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        PressEscape(dlg);
    });
    // ASSERT, not EXPECT: the lines below index the first box.
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_EQ("Can not get SHGetFolderPathA!", session.boxes[0].text);
    EXPECT_EQ(home.Home() + "/", shown);
    EXPECT_EQ(0, sys::testing::LoadedModuleCount()) << "the library is released again";
}

TEST_F(AppTest, WithoutAMusicFolderTheHomeFolderIsProposedWithoutAMessage) {
    // No user-dirs.dirs and no ~/Music: what xdg-user-dir MUSIC answers.
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        PressEscape(dlg);
    });
    EXPECT_EQ(home.Home() + "/", shown);
    EXPECT_TRUE(session.boxes.empty());
}

TEST_F(AppTest, WithoutAHomeFolderNoMusicFolderIsReportedAndTheStoredValueStillWins) {
    home.WriteSettings("[Option]\nlast_output_folder=/srv/wav/\n");
    // A file where the home folder should be: the caches the start-up makes
    // below $HOME cannot make it a folder. The settings stay where
    // XDG_CONFIG_HOME says; TempHome puts HOME back.
    const std::string notAFolder = home.Home() + "/not-a-folder";
    // The temporary stream closes at the end of this statement, so the file is in place before
    // HOME names it.
    std::ofstream(notAFolder) << "x";
    setenv("HOME", notAFolder.c_str(), 1);
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        PressEscape(dlg);
    });
    ASSERT_EQ(1u, session.boxes.size());
    EXPECT_EQ("Error", session.boxes[0].caption);
    EXPECT_EQ("Can not get My Music directory!", session.boxes[0].text);
    EXPECT_EQ("/srv/wav/", shown);
}

TEST_F(AppTest, TheCloseRequestWritesTheDeviceLineSearchFlagAndOutputFolder) {
    home.CreateMusicFolder();
    // Device 1 is out of range on this card. LastPhotoFolder and the [Other] section are there to
    // show that saving keeps entries it does not change.
    home.WriteSettings("[Option]\nnSoundCaptureIndex=1\nLastPhotoFolder=/midi/\n[Other]\nkeep=me\n");
    RunDialog([&](ConverterDialog& dlg) {
        // Set once the dialog is up, after the start-up search, so the saved values must be the
        // globals as they stand at the close.
        nCapturePinIndex = 4;
        nSearchFlag = 1;
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    // A new store reads back what the run saved. The fallbacks of -1 and the empty string differ
    // from the expected values, so a missing key fails.
    sys::SettingsStore store("Quillmoor", "tonecast");
    // The saved device no longer exists (the card has one): the first is used.
    EXPECT_EQ(0, store.GetInt("Option", "nSoundCaptureIndex", -1));
    EXPECT_EQ(4, store.GetInt("Option", "nCapturePinIndex", -1));
    EXPECT_EQ(1, store.GetInt("Option", "nSearchFlag", -1));
    EXPECT_EQ(home.MusicFolder() + "/", store.GetString("Option", "last_output_folder", ""));
    EXPECT_EQ("/midi/", store.GetString("Option", "LastPhotoFolder", ""));
    EXPECT_EQ("me", store.GetString("Other", "keep", ""));
}

TEST_F(AppTest, EnterAndEscapeEndTheProgramWithoutWritingSettings) {
    home.CreateMusicFolder();
    // Both keys use the same home folder, so a file written by the first run would also fail the
    // second.
    for (unsigned key : {VK_RETURN, VK_ESCAPE}) {
        const int result = RunDialog([&](ConverterDialog& dlg) {
            // Gives the run a changed value that it could have saved.
            nSoundCaptureIndex = 7;
            // Enter with the focus on a button would press that button.
            dlg.GetDlgItem(IDC_LINE_LIST)->SetFocus();
            win::testing::PressKey(dlg.GetSafeHwnd(), key);
        });
        EXPECT_EQ(key == VK_RETURN ? IDOK : IDCANCEL, result);
        EXPECT_FALSE(home.Exists(home.SettingsPath())) << "key " << key;
    }
}

TEST_F(AppTest, ACorruptSettingsFileReadsAsDefaultsAndIsKeptAside) {
    home.CreateMusicFolder();
    const std::string garbage("\x01\x02[Option\nnSoundCaptureIndex=\xff\xfe\x00zz", 24);
    home.WriteSettings(garbage);
    std::string shown;
    RunDialog([&](ConverterDialog& dlg) {
        shown = OutputBoxText(dlg);
        // Closes by request and not with Escape, so that a new settings file is written in place
        // of the unreadable one.
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    EXPECT_EQ(home.MusicFolder() + "/", shown);
    EXPECT_EQ(0, nSoundCaptureIndex);
    // The copy kept aside must match the unreadable content byte for byte.
    EXPECT_EQ(garbage, home.ReadFile(home.SettingsPath() + ".corrupt"));
    sys::SettingsStore store("Quillmoor", "tonecast");
    EXPECT_EQ(home.MusicFolder() + "/", store.GetString("Option", "last_output_folder", ""));
}
