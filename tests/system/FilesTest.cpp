/*
 * Exercises the Win32-style file calls, the path queries, the file identity check and the debug
 * log against the real file system. Results are checked as callers see them: the return value
 * first, then GetLastError() before another call can change it. The file tests work in the
 * fixture's scratch folder, while the log tests switch a shared capture on and off around the
 * lines they expect.
 */
#include "platform/system/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/system/DebugLog.h"
#include "platform/system/FileIdentity.h"
#include "support/base/FileBytes.h"
#include "support/base/ScratchFolder.h"
#include "platform/system/Testing.h"

namespace {

// GoogleTest builds a new fixture object for each test, so `scratch` is not carried from one test
// to the next.
class FilesTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

TEST_F(FilesTest, DispositionsOnAMissingAndAnExistingFile) {
    struct Case {
        DWORD disposition;
        bool existing;
        bool opens;
        DWORD error;
    };
    // A successful open can still set an error: CREATE_ALWAYS and OPEN_ALWAYS on an existing file
    // return a handle and leave ERROR_ALREADY_EXISTS, which is how a caller learns that the file
    // was there. CREATE_NEW on the same file gives no handle and ERROR_FILE_EXISTS.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        const std::string path = scratch / "file.bin";
        // Clears what the previous case left, so that `existing` alone decides the starting state;
        // removing a missing file is no error here.
        std::filesystem::remove(path);
        if (c.existing) WriteBytes(path, "old");
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Taken at once, since the trace, the checks and CloseHandle could change the last error.
        const DWORD error = GetLastError();
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.existing ? " existing" : " missing"));
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.error);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
    }
}

TEST_F(FilesTest, WhatWasWrittenReadsBackAndTruncationEmptiesTheFile) {
    const std::string path = scratch / "data.bin";
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(out, "RIFF", 4, &written, nullptr));
    EXPECT_EQ(written, 4u);
    DWORD read = 99;
    char buffer[8] = {};
    EXPECT_FALSE(ReadFile(out, buffer, sizeof(buffer), &read, nullptr)) << "opened for writing only";
    EXPECT_TRUE(CloseHandle(out));

    HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadFile(in, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "RIFF");
    // The second read starts after the four bytes already read. It must succeed with a count of 0,
    // because callers tell the end of the file from a failure by that.
    EXPECT_TRUE(ReadFile(in, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(read, 0u) << "the end of the file reads as zero bytes";
    CloseHandle(in);

    // The four bytes go when the file is opened; nothing has to be written to empty it.
    HANDLE truncated = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    ASSERT_NE(truncated, INVALID_HANDLE_VALUE);
    CloseHandle(truncated);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(FilesTest, FoldersMissingPathsAndStaleHandlesFail) {
    EXPECT_EQ(CreateFileA(scratch.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "a folder is not a file";

    // A missing parent folder gives ERROR_PATH_NOT_FOUND, where a missing file in an existing
    // folder gives ERROR_FILE_NOT_FOUND, as in the table of dispositions.
    const std::string deep = scratch / "no/such/folder/file.wav";
    EXPECT_EQ(CreateFileA(deep.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    const std::string path = scratch / "once";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    // The value is no longer an open handle, so a second close must be refused and must set the
    // error.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(FilesTest, ShareModesOfOpenHandlesAreHonoured) {
    const std::string path = scratch / "shared.wav";
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);

    // Sharing is checked both ways: the access asked for must be shared by the handles already
    // open, and the new share mode must allow the access they hold. This reader passes both, as
    // the writer shares reading and the reader shares writing.
    HANDLE reader =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "the writer shares reading";
    // This open shares everything itself, so what refuses it is the first writer, which shares
    // reading but not writing.
    HANDLE secondWriter = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(secondWriter, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // The opposite case: both open handles share reading, but a share mode of 0 does not allow the
    // writer that is already there.
    HANDLE exclusiveReader = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(exclusiveReader, INVALID_HANDLE_VALUE) << "it would not share with the open writer";

    CloseHandle(reader);
    CloseHandle(writer);
    // Once both handles are closed their share modes no longer count, so even an open that shares
    // nothing succeeds.
    HANDLE afterwards = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(afterwards, INVALID_HANDLE_VALUE);
    CloseHandle(afterwards);
}

TEST_F(FilesTest, DeleteFileRemovesFilesOnly) {
    const std::string path = scratch / "gone.wav";
    WriteBytes(path, "x");
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A folder is refused with ERROR_ACCESS_DENIED, which keeps it apart from the missing file
    // just above.
    EXPECT_FALSE(DeleteFileA(scratch.Path().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(PathsTest, TempAndModulePathsFollowTheBufferRules) {
    char buffer[4096];
    const DWORD length = GetTempPathA(sizeof(buffer), buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(buffer), length);
    EXPECT_EQ(buffer[length - 1], '/');
    char tiny[2] = {'a', 'b'};
    // On success the length leaves out the terminator, but the size needed includes it: for
    // "/tmp/" the first call returns 5 and this one 6.
    EXPECT_EQ(GetTempPathA(sizeof(tiny), tiny), length + 1) << "too small: the size needed";

    const DWORD moduleLength = GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
    ASSERT_GT(moduleLength, 0u);
    // Ties the test to the name of its executable; renaming the test program means changing this
    // line.
    EXPECT_EQ(std::filesystem::path(buffer).filename(), "test_system");
    char truncated[5];
    // Unlike GetTempPathA, this call cuts the path to fit: four characters and the terminator fill
    // the five bytes, and the return value is the buffer size, not the length of the text.
    EXPECT_EQ(GetModuleFileNameA(nullptr, truncated, sizeof(truncated)), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::strlen(truncated), 4u);
}

// Two mounted file systems whose roots have the same inode number (the
// kernel's own, /proc, /sys, /dev, all start at 1), or nothing.
std::pair<std::string, std::string> RootsSharingAnInode() {
    std::ifstream mounts("/proc/self/mountinfo");
    std::map<ino_t, std::string> byInode;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        // The mount point is the fifth field of a line; the four before it are read just to get
        // past them.
        fields >> id >> parent >> numbers >> root >> point;
        struct stat info {};
        // Mount points that cannot be examined are skipped. That includes a path with a blank in
        // it, which mountinfo writes as an escape.
        if (stat(point.c_str(), &info) != 0) continue;
        // emplace keeps the first path seen for an inode number, so when `fresh` is false `other`
        // points to an earlier mount with the same number.
        auto [other, fresh] = byInode.emplace(info.st_ino, point);
        // The map holds just the path, so the earlier mount is examined again for its device. One
        // file system mounted in two places has the same inode and the same device, and would not
        // serve as a pair.
        struct stat first {};
        if (!fresh && stat(other->second.c_str(), &first) == 0 && first.st_dev != info.st_dev)
            return {other->second, point};
    }
    return {};
}

TEST_F(FilesTest, TheSameFileIsTheSameInodeOnTheSameDevice) {
    const std::string file = (scratch.Path() + "/song.mid");
    WriteBytes(file, "MThd");
    // A hard link is a second name for one inode, and "/./" a second spelling of one path; both
    // count as the same file. The copy below has equal bytes but its own inode, so it does not.
    std::filesystem::create_hard_link(file, (scratch.Path() + "/other name.mid"));
    EXPECT_TRUE(sys::IsSameFile(file.c_str(), (scratch.Path() + "/other name.mid").c_str()));
    EXPECT_TRUE(sys::IsSameFile(file.c_str(), (scratch.Path() + "/./song.mid").c_str()));
    WriteBytes((scratch.Path() + "/copy.mid"), "MThd");
    EXPECT_FALSE(sys::IsSameFile(file.c_str(), (scratch.Path() + "/copy.mid").c_str()));
    EXPECT_FALSE(sys::IsSameFile(file.c_str(), (scratch.Path() + "/missing.mid").c_str()));

    // Inode numbers are unique only within one device. A comparison that left out the device would
    // take these two roots for the same file.
    const auto [first, second] = RootsSharingAnInode();
    if (first.empty()) GTEST_SKIP() << "no two mounted file systems share an inode number here";
    EXPECT_FALSE(sys::IsSameFile(first.c_str(), second.c_str())) << first << " and " << second;
}

TEST(ErrorModeTest, TheModeIsKept) {
    // SetErrorMode returns the mode it replaces, so the second call both puts the original back
    // and shows what the first one stored.
    const UINT original = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(original), SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

TEST(DebugLogTest, LinesAreCapturedWithoutTheirLineBreak) {
    sys::testing::CaptureDebugLog(true);
    OutputDebugStringA("first\n");
    // A null pointer must be accepted and add no line: the list expected below has just the other
    // two.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("second");
    sys::testing::CaptureDebugLog(false);
    OutputDebugStringA("not captured");
    // The captured lines can still be read after capturing has been switched off.
    EXPECT_EQ(sys::testing::CapturedDebugLines(), (std::vector<std::string>{"first", "second"}));
}

TEST(DebugLogTest, EachLineNamesItsSubsystemOnce) {
    sys::testing::CaptureDebugLog(true);
    // The prefix is added although the text has a colon of its own, and the whole "\r\n" is
    // dropped, not just the "\n".
    sys::DebugLog("audio", "server: connected\r\n");
    sys::DebugLogF("media", "the writer did not finish within %d ms", 2000);
    sys::DebugLogF("com", "%s", "100% sure");  // a percent sign in an argument stays as it is
    // Without a subsystem the line gets neither a name nor a colon.
    sys::DebugLog({}, "untagged");
    sys::testing::CaptureDebugLog(false);
    EXPECT_EQ(sys::testing::CapturedDebugLines(),
              (std::vector<std::string>{"audio: server: connected", "media: the writer did not finish within 2000 ms",
                                        "com: 100% sure", "untagged"}));
}

}  // namespace
