/*
 * Runs a settings store on a real INI file in a scratch folder, and checks the bytes on disk as
 * well as the values read back. Many tests write the file directly between calls, so the store has
 * to work from what the file holds at that moment. The rest cover what must survive trouble: a
 * damaged file is moved aside before a new one is written, and a write that fails leaves the old
 * content in place.
 */
#include "platform/system/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/system/DebugLog.h"
#include "support/base/FileBytes.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"
#include "platform/system/Testing.h"

using namespace std::string_literals;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    // Members are built in the order they are declared and destroyed in reverse. The variable is
    // thus set before the store is made and stays set until the store is gone, so the user's own
    // settings are not touched.
    ScopedEnv config{"XDG_CONFIG_HOME", scratch / "config"};
    sys::SettingsStore store{"Quillmoor", "tonecast"};
    std::string Folder() const { return scratch / "config/Quillmoor"; }
    std::string File() const { return Folder() + "/tonecast.ini"; }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives names in no fixed order, so they are sorted for comparison. It
        // also lists names that start with a dot, so a hidden temporary file would show up.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SettingsStoreTest, FirstRunReadsDefaultsAndTheFirstWriteCreatesAPrivateFolder) {
    EXPECT_EQ(store.Path(), File());
    EXPECT_EQ(store.GetInt("Option", "Volume", 7), 7);
    EXPECT_EQ(store.GetString("Option", "Folder", "none"), "none");
    EXPECT_FALSE(std::filesystem::exists(Folder())) << "reading must not create anything";

    ASSERT_TRUE(store.WriteInt("Option", "Volume", -3));
    EXPECT_EQ(store.GetInt("Option", "Volume", 7), -3);
    // The mask leaves the permission bits alone; the folder must be open to its owner and to
    // nobody else (0700).
    EXPECT_EQ(std::filesystem::status(Folder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(SettingsStoreTest, AWriteChangesOneValueAndKeepsEverythingElse) {
    const std::string original = "# written by hand\n"
                                 "[Window]\n"
                                 "Left=10\n"
                                 "\n"
                                 "; the options\n"
                                 "[Option]\n"
                                 "Volume = 1\n"
                                 "Folder=/music\n"
                                 "\n"
                                 "[Last]\n"
                                 "File=a.mid\n";
    WriteBytes(File(), original);

    // Names are matched as registry names are, without regard to case; the
    // spelling already in the file stays.
    ASSERT_TRUE(store.WriteInt("OPTION", "volume", 42));
    // A new key goes after the last key of its group, before the blank line that parts it from
    // [Last]. A new group goes to the end of the file, with a blank line before it.
    ASSERT_TRUE(store.WriteString("Option", "Device", "Stereo Mix"));
    ASSERT_TRUE(store.WriteString("New", "Key", "v"));

    // "Volume = 1" becomes "Volume=42": the changed line loses the blanks around its equals sign,
    // while comments, blank lines and the other entries keep their bytes.
    EXPECT_EQ(ReadBytes(File()), "# written by hand\n"
                                 "[Window]\n"
                                 "Left=10\n"
                                 "\n"
                                 "; the options\n"
                                 "[Option]\n"
                                 "Volume=42\n"
                                 "Folder=/music\n"
                                 "Device=Stereo Mix\n"
                                 "\n"
                                 "[Last]\n"
                                 "File=a.mid\n"
                                 "\n"
                                 "[New]\n"
                                 "Key=v\n");
    EXPECT_EQ(store.GetInt("option", "VOLUME", 0), 42);
    EXPECT_EQ(store.GetInt("Window", "Left", 0), 10);
    EXPECT_EQ(store.GetString("Last", "File", ""), "a.mid");
    EXPECT_EQ(store.GetString("Window", "File", "absent"), "absent") << "keys belong to their own group";
}

TEST_F(SettingsStoreTest, ASymlinkedFileStaysALinkAndItsTargetIsWritten) {
    // A dotfiles checkout keeps the real file elsewhere.
    const std::string target = scratch / "dotfiles/tonecast.ini";
    std::filesystem::create_directories(scratch / "dotfiles");
    WriteBytes(target, "[Option]\nVolume=1\n");
    std::filesystem::create_directories(Folder());
    std::filesystem::create_symlink(target, File());
    ASSERT_TRUE(store.WriteInt("Option", "Volume", 5));
    // Renaming a finished temporary file onto this path would replace the link itself and leave
    // the target at its old value, so the link has to be followed before the file is replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ("[Option]\nVolume=5\n", ReadBytes(target));
}

TEST_F(SettingsStoreTest, AFifoAsTheFileReadsAsDefaultsWithoutWaiting) {
    std::filesystem::create_directories(Folder());
    ASSERT_EQ(0, mkfifo(File().c_str(), 0600));
    // No writer ever opens the FIFO: a plain open() would wait for good, and
    // the test's timeout would end it.
    EXPECT_EQ(7, store.GetInt("Option", "Volume", 7));
    // The FIFO must not hold up writing either, and the new value must read back afterwards.
    ASSERT_TRUE(store.WriteInt("Option", "Volume", 2));
    EXPECT_EQ(2, store.GetInt("Option", "Volume", 7));
}

TEST_F(SettingsStoreTest, AnyTextRoundTrips) {
    // A line break would split the entry, and blanks at either end could be lost when the line is
    // read. The backslash needs care too: a stored "\\n" must come back as two characters, not as
    // a line break.
    const std::vector<std::string> values = {
        "line one\nline two",
        "C:\\music\\new",
        "trailing backslash\\",
        "\\n is not a newline",
        " leading and trailing blanks ",
        "\ttab",
        "",
        "a=b=c",
        "[not a group]",
        "# not a comment",
        "\r\n",
        std::string("bell\x07"
                    "and delete\x7F"),
        "ünïcödé ♪",
    };
    for (const std::string& value : values) {
        ASSERT_TRUE(store.WriteString("Option", "Text", value));
        EXPECT_EQ(store.GetString("Option", "Text", "default"), value);
    }
    EXPECT_EQ(store.GetInt("Option", "Text", 5), 5) << "the file must still parse after all that";
}

TEST_F(SettingsStoreTest, ANumberThatIsNotANumberReadsAsTheDefault) {
    struct Case {
        const char* stored;
        int expected;
    };
    // The whole text has to be a number once the blanks around it are gone, so "12abc" gives the
    // default 99 and not 12. 4294967295 fits in 32 bits without a sign and reads as -1, while
    // 99999999999 does not fit at all. The lowest int is written as a subtraction because
    // 2147483648 is too large for an int literal.
    const Case cases[] = {
        {"12", 12},
        {"-12", -12},
        {" 7 ", 7},
        {"abc", 99},
        {"12abc", 99},
        {"", 99},
        {"1.5", 99},
        {"0x10", 99},
        {"99999999999", 99},
        {"4294967295", -1},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // Written past the store, so each pass also checks that GetInt sees the file as it is now.
        WriteBytes(File(), std::string("[Option]\nValue=") + c.stored + "\n");
        EXPECT_EQ(store.GetInt("Option", "Value", 99), c.expected) << "stored: \"" << c.stored << "\"";
    }
}

TEST_F(SettingsStoreTest, AFileWithAByteOrderMarkIsReadAndKeepsItsMark) {
    const std::string bom = "\xEF\xBB\xBF";
    // The mark before a group, a key and a comment: each is the file's first line.
    const std::string cases[] = {"[Option]\nVolume=5\n", "Volume=5\n[Option]\nVolume=5\n",
                                 "; saved by Notepad\n[Option]\nVolume=5\n"};
    // In the second case the first Volume stands before any group; the one that is read is the one
    // under [Option].
    for (const std::string& content : cases) {
        WriteBytes(File(), bom + content);
        EXPECT_EQ(store.GetInt("Option", "Volume", 1), 5) << content;
        ASSERT_TRUE(store.WriteInt("Option", "Other", 2));
        // Compares as many bytes as the file had before, 21 in the first case (3 for the mark, 18
        // for the text), so the new key must come after the old content.
        EXPECT_EQ(ReadBytes(File()).substr(0, bom.size() + content.size()), bom + content)
            << "the mark and every line stay as they were";
        EXPECT_EQ(store.GetInt("Option", "Volume", 1), 5);
        EXPECT_EQ(store.GetInt("Option", "Other", 1), 2);
        // The mark alone must not make the file count as corrupt, which would move it aside.
        EXPECT_FALSE(std::filesystem::exists(File() + ".corrupt"));
    }
    // A mark in the middle of the file is not a mark.
    WriteBytes(File(), "[Option]\n" + bom + "Volume=5\n");
    // Here the three bytes are part of the line, so it does not supply Volume and the default 1
    // comes back.
    EXPECT_EQ(store.GetInt("Option", "Volume", 1), 1);
}

TEST_F(SettingsStoreTest, EveryCorruptFileIsKeptAsideOnTheFirstWriteAfterIt) {
    // Four kinds of damage: control bytes, a line with no equals sign, a group without its closing
    // bracket, and an entry with no key. The s suffix keeps the first text whole, which would
    // otherwise end at its zero byte.
    const std::string cases[] = {
        "[Option]\nVolume=5\n\0\x01\x02garbage"s,
        "[Option]\nVolume=5\nthis line is neither\n",
        "[Option\nVolume=5\n",
        "[Option]\n=5\n",
    };
    // Paired with the cases by index: the files set aside earlier stay where they are, so each
    // case takes the next free name.
    const std::string asideNames[] = {".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WriteBytes(File(), cases[i]);
        // One damaged line makes the whole file read as defaults, although "Volume=5" stands
        // intact in each of them.
        EXPECT_EQ(store.GetInt("Option", "Volume", 1), 1);

        sys::testing::CaptureDebugLog(true);
        ASSERT_TRUE(store.WriteInt("Option", "Other", 2));
        sys::testing::CaptureDebugLog(false);
        EXPECT_FALSE(sys::testing::CapturedDebugLines().empty()) << "the move must be logged";
        EXPECT_EQ(ReadBytes(File() + asideNames[i]), cases[i]) << "what the file held is kept, byte for byte";
        // The new file starts empty: the 5 from the damaged file is not carried over.
        EXPECT_EQ(ReadBytes(File()), "[Option]\nOther=2\n");
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadBytes(File() + asideNames[i]), cases[i]) << "a later move replaces no earlier file";

    // A name the user freed is taken again; the others are still left alone.
    std::filesystem::remove(File() + ".corrupt.1");
    // ".corrupt" is still taken and ".corrupt.1" is free again, so the search has to start from
    // the first name and not go on from the last number used.
    WriteBytes(File(), "corrupt once more\n");
    ASSERT_TRUE(store.WriteInt("Option", "Other", 2));
    EXPECT_EQ(ReadBytes(File() + ".corrupt.1"), "corrupt once more\n");
    EXPECT_EQ(ReadBytes(File() + ".corrupt.3"), cases[3]);
}

TEST_F(SettingsStoreTest, ACorruptFileThatCannotBeMovedAsideIsNotOverwritten) {
    // A name that fits while the aside name does not makes the rename fail,
    // even for root.
    sys::SettingsStore longName{"Quillmoor", std::string(250, 'n')};
    // With ".ini" the name has 254 characters, within the usual limit of 255 for a file name;
    // ".corrupt" would bring it to 262.
    const std::string corrupt = "not a settings file\n";
    WriteBytes(longName.Path(), corrupt);

    // When the damaged file cannot be kept, the write has to fail, as going on would destroy the
    // one copy.
    EXPECT_FALSE(longName.WriteInt("Option", "Volume", 3));
    EXPECT_EQ(ReadBytes(longName.Path()), corrupt);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    WriteBytes(File(), "[Option]\nVolume=1\n");
    // A file size limit makes the write itself fail; it holds for root too.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The old file has 18 bytes and the new one would need 126, so the limit of 24 is passed
    // partway through the write. Lowering just the soft limit lets the process raise it again
    // afterwards.
    small.rlim_cur = 24;
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the store can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, because the limit holds for the whole process and
    // would also affect a test report written to a file.
    const bool written = store.WriteString("Option", "Folder", std::string(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(File()), "[Option]\nVolume=1\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tonecast.ini"});
}

TEST_F(SettingsStoreTest, AnUnwritableFolderFailsTheWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    WriteBytes(File(), "[Option]\nVolume=1\n");
    // The folder can still be read and entered, so the old file stays readable, but no new name
    // can be created in it.
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(store.WriteInt("Option", "Volume", 2));
    EXPECT_EQ(ReadBytes(File()), "[Option]\nVolume=1\n");
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFilesBehind) {
    // Each pass adds a new key, so the file is rewritten five times and each rewrite could leave
    // something behind.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.WriteInt("Option", "Count" + std::to_string(i), i));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tonecast.ini"});
}

TEST_F(SettingsStoreTest, NamesThatCannotBeStoredAreRefused) {
    // Each name would break the format: "=" ends a key early, "]" closes the group early, a line
    // break splits the line, and an entry without a key makes the file count as corrupt.
    EXPECT_FALSE(store.WriteInt("Option", "a=b", 1));
    EXPECT_FALSE(store.WriteInt("Option", "", 1));
    EXPECT_FALSE(store.WriteInt("Opt]ion", "Key", 1));
    EXPECT_FALSE(store.WriteInt("Option", "line\nbreak", 1));
    // The names must be refused before anything reaches the disk.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
