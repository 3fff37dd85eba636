/*
 * Checks which folder SHGetFolderPathA gives for music, with HOME set to a scratch folder so that
 * the user's own folders play no part. The order expected is the test override, the XDG_MUSIC_DIR
 * entry, ~/Music and then the home folder itself. Most tests set up files or variables and then
 * ask through Music(), which returns both the result code and the path.
 */
#include "platform/system/ShellFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/base/FileBytes.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"
#include "platform/system/Testing.h"

namespace {

class ShellFoldersTest : public ::testing::Test {
protected:
    // Declared first because HOME is set from its path; it also outlives both variables.
    ScratchFolder home;
    ScopedEnv homeVariable{"HOME", home.Path()};
    ScopedEnv configVariable{"XDG_CONFIG_HOME", std::nullopt};

    void TearDown() override { sys::testing::ClearMusicFolderOverride(); }

    void WriteUserDirs(const std::string& musicLine) {
        WriteBytes(home / ".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" +
                                                        musicLine + "\n");
    }

    HRESULT Music(std::string* path) {
        char buffer[MAX_PATH];
        // Filled with a character other than zero, so that an empty path after a failure proves
        // that the call wrote the terminator itself.
        std::memset(buffer, 'x', sizeof(buffer));
        const HRESULT hr = SHGetFolderPathA(nullptr, CSIDL_MYMUSIC, nullptr, SHGFP_TYPE_CURRENT, buffer);
        *path = buffer;
        return hr;
    }
};

TEST_F(ShellFoldersTest, TheXdgMusicFolderComesFirst) {
    std::filesystem::create_directories(home / "Tunes");
    std::filesystem::create_directories(home / "Music");
    struct Case {
        std::string line;
        std::string expected;
    };
    // The path comes back without a trailing slash, and an absolute path works as well as one that
    // starts with $HOME. A relative path is not accepted.
    const Case cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Tunes\"", home / "Tunes"},
        {"XDG_MUSIC_DIR=\"$HOME/Tunes/\"", home / "Tunes"},
        {"XDG_MUSIC_DIR=\"" + (home / "Tunes") + "\"", home / "Tunes"},
        // A folder that is not there, or the home folder itself (switched
        // off), falls back to ~/Music.
        {"XDG_MUSIC_DIR=\"$HOME/Gone\"", home / "Music"},
        {"XDG_MUSIC_DIR=\"$HOME/\"", home / "Music"},
        {"XDG_MUSIC_DIR=relative/path", home / "Music"},
    };
    for (const Case& c : cases) {
        WriteUserDirs(c.line);
        std::string path;
        EXPECT_EQ(Music(&path), S_OK) << c.line;
        EXPECT_EQ(path, c.expected) << c.line;
    }
}

TEST_F(ShellFoldersTest, XdgConfigHomeIsWhereTheUserDirsFileLives) {
    std::filesystem::create_directories(home / "Elsewhere");
    WriteBytes(home / "cfg/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Elsewhere\"\n");
    // Hides the fixture's value until the test ends. The home folder has no .config here, so the
    // answer can come just from "cfg".
    ScopedEnv config{"XDG_CONFIG_HOME", home / "cfg"};
    std::string path;
    EXPECT_EQ(Music(&path), S_OK);
    EXPECT_EQ(path, home / "Elsewhere");
}

TEST_F(ShellFoldersTest, WithoutAMusicFolderTheAnswerIsTheHomeFolder) {
    // As xdg-user-dir answers: no user-dirs.dirs and no ~/Music, or a
    // configured folder that is gone, or the entry switched off.
    std::string path;
    EXPECT_EQ(Music(&path), S_OK) << "no user-dirs.dirs";
    EXPECT_EQ(path, home.Path());
    for (const char* line : {"XDG_MUSIC_DIR=\"$HOME/Gone\"", "XDG_MUSIC_DIR=\"$HOME/\""}) {
        WriteUserDirs(line);
        EXPECT_EQ(Music(&path), S_OK) << line;
        EXPECT_EQ(path, home.Path()) << line;
    }
    // The last file written by the loop is still in place, with the entry switched off, so the
    // answer comes from HOME itself.
    ScopedEnv slashed{"HOME", home.Path() + "/"};
    EXPECT_EQ(Music(&path), S_OK);
    EXPECT_EQ(path, home.Path()) << "without a trailing slash";

    // Nothing but this folder changes, and the answer moves from the home folder to ~/Music, so
    // the folders are looked at anew for each call.
    std::filesystem::create_directories(home / "Music");
    EXPECT_EQ(Music(&path), S_OK);
    EXPECT_EQ(path, home / "Music");

    char buffer[MAX_PATH];
    // An unknown folder number is a wrong argument, and is kept apart from E_FAIL, which stands
    // for a folder that cannot be given.
    EXPECT_EQ(SHGetFolderPathA(nullptr, 999, nullptr, 0, buffer), E_INVALIDARG);
}

TEST_F(ShellFoldersTest, OnlyAMissingHomeFolderFailsTheCall) {
    ScopedEnv gone{"HOME", home / "gone"};
    std::string path;
    EXPECT_EQ(Music(&path), E_FAIL);
    EXPECT_EQ(path, "") << "a failed call leaves an empty string";
}

TEST_F(ShellFoldersTest, CreateFlagMakesTheMissingFolder) {
    // Without the create flag a configured folder that is missing is passed over, as "Gone" is
    // above; with it, the folder is made and returned.
    WriteUserDirs("XDG_MUSIC_DIR=\"$HOME/Made\"");
    char buffer[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYMUSIC | CSIDL_FLAG_CREATE, nullptr, 0, buffer), S_OK);
    EXPECT_EQ(std::string(buffer), home / "Made");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Made"));
}

TEST_F(ShellFoldersTest, APathThatDoesNotFitFails) {
    std::string path;
    sys::testing::SetMusicFolderOverride("/" + std::string(258, 'm'));  // 259 characters and the terminator
    EXPECT_EQ(Music(&path), S_OK);
    EXPECT_EQ(path.size(), 259u);
    // One character more needs 261 bytes where MAX_PATH gives 260. The call must fail, as a
    // shortened path would name another folder.
    sys::testing::SetMusicFolderOverride("/" + std::string(259, 'm'));
    EXPECT_EQ(Music(&path), E_FAIL);
}

TEST_F(ShellFoldersTest, TheOverrideCanSayThereIsNoFolder) {
    std::filesystem::create_directories(home / "Music");
    std::string path;
    // An override of nullopt means that there is no music folder, even though ~/Music exists;
    // clearing the override brings the normal search back.
    sys::testing::SetMusicFolderOverride(std::nullopt);
    EXPECT_EQ(Music(&path), E_FAIL);
    sys::testing::ClearMusicFolderOverride();
    EXPECT_EQ(Music(&path), S_OK);
    EXPECT_EQ(path, home / "Music");
}

}  // namespace
