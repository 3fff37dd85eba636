// GetOpenFileNameA and GetSaveFileNameA on the headless display, answered
// through the test interface.
#include <gtest/gtest.h>
#include <glib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/DebugLog.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Gdi.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"
#include "platform/system/Testing.h"

namespace {

using win::testing::FileDialogInfo;

// GLib allocates the string, so it is copied and then released with g_free.
std::string CurrentFolder() {
    gchar* folder = g_get_current_dir();
    std::string result = folder;
    g_free(folder);
    return result;
}

// Gives each test a temporary folder, a visible owner with a child, and the buffers an
// OPENFILENAMEA points to. A test queues its answers before opening a dialog, since the call takes
// them while it runs, and calls Observe first if it wants to see what the dialog was asked to
// show.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before any dialog runs, because accepting a file without OFN_NOCHANGEDIR changes
        // the current folder of the whole process.
        m_startFolder = CurrentFolder();
        gchar* folder = g_dir_make_tmp("file-dialogs-XXXXXX", nullptr);
        ASSERT_NE(folder, nullptr);
        m_folder = folder;
        g_free(folder);

        WNDCLASSA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FileDialogTestOwner";
        RegisterClassA(&wc);
        m_owner = CreateWindowExA(0, "FileDialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        // Request passes this child as the owner, so the tests also cover finding the top-level
        // window above it.
        m_child = CreateWindowExA(0, "FileDialogTestOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, m_owner, nullptr,
                                  nullptr, nullptr);
        win::testing::PumpIdle();
    }

    void TearDown() override {
        // The observer captures this fixture, so it must be gone before the fixture is destroyed.
        win::testing::SetFileDialogObserver(nullptr);
        // An answer left in the queue would otherwise be taken by a later dialog.
        win::testing::ClearFileDialogAnswers();
        if (IsWindow(m_owner)) DestroyWindow(m_owner);
        win::testing::PumpIdle();
        // Leaves the temporary folder before it is removed, as a test may have made it the current
        // one.
        EXPECT_EQ(chdir(m_startFolder.c_str()), 0);
        // rmdir removes only an empty folder. That is enough because the tests name files in it
        // without creating them.
        rmdir(m_folder.c_str());
    }

    // The structure points into the fixture's members, so two requests share the same buffers, and
    // a new one overwrites the file name of the one before.
    OPENFILENAMEA Request(const char* initialFile = "") {
        // strncpy fills the rest with zeros, so nothing of a longer path from an earlier pass
        // remains, and the last byte is left alone as terminator.
        std::strncpy(m_file, initialFile, sizeof m_file - 1);
        OPENFILENAMEA ofn;
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = m_child;
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        ofn.lpstrInitialDir = m_folder.c_str();
        return ofn;
    }

    // What the next dialog shows, and whether its owner was disabled then.
    void Observe() {
        win::testing::SetFileDialogObserver([this](const FileDialogInfo& info) {
            m_seen.push_back(info);
            m_ownerEnabledWhileOpen = IsWindowEnabled(m_owner) != FALSE;
        });
    }

    std::string m_startFolder;
    std::string m_folder;
    HWND m_owner = nullptr;
    HWND m_child = nullptr;
    // Goes in as the initial name and comes back as the chosen path.
    char m_file[260] = {};
    char m_title[64] = {};
    // One entry for each dialog shown since the last clear, in order.
    std::vector<FileDialogInfo> m_seen;
    // Starts as true, so a later check for false also proves that the observer ran.
    bool m_ownerEnabledWhileOpen = true;
};

TEST_F(FileDialogTest, OpenReportsTheRequestAndFillsTheChosenPath) {
    Observe();
    const std::string chosen = m_folder + "/Song One.mid";
    win::testing::QueueFileDialogAnswer(chosen);
    OPENFILENAMEA ofn = Request("*.*");
    // Descriptions and patterns alternate, each ended by a zero, and the literal's own terminator
    // closes the list. The first pattern list is untidy on purpose: the empty entry between the
    // two semicolons and the spaces around *.rmi must vanish, leaving three patterns.
    ofn.lpstrFilter = "MIDI files\0*.midi;*.mid;; *.rmi \0All files\0*.*\0";
    // Counted from 1, so 2 means "All files".
    ofn.nFilterIndex = 2;
    ofn.lpstrTitle = "Open MIDI";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_READONLY;

    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(m_file, chosen.c_str());
    EXPECT_STREQ(m_title, "Song One.mid");
    // The offset counts from the start of the path: for a folder of 7 characters the slash is at 7
    // and the name starts at 8.
    EXPECT_EQ(ofn.nFileOffset, m_folder.size() + 1);
    // The extension offset points just past the dot.
    EXPECT_STREQ(m_file + ofn.nFileExtension, "mid");
    EXPECT_EQ(ofn.Flags & OFN_READONLY, 0u) << "there is no read-only box to tick";
    EXPECT_EQ(CurrentFolder(), m_folder) << "without OFN_NOCHANGEDIR the chosen folder becomes current";

    ASSERT_EQ(m_seen.size(), 1u);
    const FileDialogInfo& info = m_seen[0];
    EXPECT_EQ(info.kind, FileDialogInfo::Kind::Open);
    EXPECT_EQ(info.owner, m_owner) << "the owner is the top-level of the window given";
    EXPECT_EQ(info.title, "Open MIDI");
    ASSERT_EQ(info.filters.size(), 2u);
    EXPECT_EQ(info.filters[0].description, "MIDI files");
    EXPECT_EQ(info.filters[0].patterns, (std::vector<std::string>{"*.midi", "*.mid", "*.rmi"}));
    EXPECT_EQ(info.filters[1].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(info.filterIndex, 2u);
    EXPECT_EQ(info.initialFolder, m_folder);
    // The request held "*.*", which is a wildcard and so is not offered as a file name.
    EXPECT_EQ(info.initialFileName, "");
    EXPECT_FALSE(m_ownerEnabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_EQ(GetActiveWindow(), m_owner);
}

TEST_F(FileDialogTest, AnswersAreUsedInOrderAndCancelLeavesTheBufferAlone) {
    Observe();
    // nullopt stands for a cancel. The first call below takes it and the second call takes the
    // path.
    win::testing::QueueFileDialogAnswer(std::nullopt);
    win::testing::QueueFileDialogAnswer("/tmp/second.mid");

    OPENFILENAMEA ofn = Request("keep.mid");
    ofn.Flags = OFN_NOCHANGEDIR;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is not an error";
    EXPECT_STREQ(m_file, "keep.mid");
    EXPECT_TRUE(IsWindowEnabled(m_owner));

    // The same structure is used again, which works because the cancel changed neither the buffer
    // nor the request.
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(m_file, "/tmp/second.mid");
    EXPECT_EQ(CurrentFolder(), m_startFolder) << "OFN_NOCHANGEDIR keeps the current folder";
    EXPECT_EQ(m_seen.size(), 2u);
    EXPECT_FALSE(m_ownerEnabledWhileOpen);
}

TEST_F(FileDialogTest, WithNoAnswerQueuedTheHeadlessDialogIsCancelledAndSaysSo) {
    // Capturing has to be on before the dialog runs, and the lines are read before it is turned
    // off again.
    sys::testing::CaptureDebugLog(true);
    OPENFILENAMEA ofn = Request();
    ofn.lpstrTitle = "Unanswered";
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    bool logged = false;
    for (const std::string& line : sys::testing::CapturedDebugLines())
        logged |= line.find("Unanswered") != std::string::npos;
    sys::testing::CaptureDebugLog(false);
    EXPECT_TRUE(logged);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(FileDialogTest, APathLongerThanTheBufferFailsAndTellsTheSizeNeeded) {
    const std::string chosen = "/tmp/a-name-longer-than-the-buffer.wav";
    win::testing::QueueFileDialogAnswer(chosen);
    OPENFILENAMEA ofn = Request();
    // Only the size announced is small; the real buffer keeps its full length.
    ofn.nMaxFile = 16;
    ofn.Flags = OFN_NOCHANGEDIR;
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    // On this error the first two bytes of the buffer hold the size needed instead of a path. They
    // are copied out because the buffer is a plain char array.
    std::memcpy(&needed, m_file, sizeof needed);
    // The path has 38 characters, so 39 are needed with the terminator.
    EXPECT_EQ(needed, chosen.size() + 1);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(FileDialogTest, TheStructureSizeIsChecked) {
    struct Case {
        DWORD size;
        DWORD error;
    };
    // The current size and the older, shorter one are accepted; zero and a size 4 bytes too large
    // are refused.
    for (const Case c : {Case{sizeof(OPENFILENAMEA), 0}, Case{OPENFILENAME_SIZE_VERSION_400A, 0},
                         Case{0, CDERR_STRUCTSIZE}, Case{sizeof(OPENFILENAMEA) + 4, CDERR_STRUCTSIZE}}) {
        // A refused call may leave its answer unused, so the queue is emptied to give each case
        // exactly one.
        win::testing::ClearFileDialogAnswers();
        win::testing::QueueFileDialogAnswer("/tmp/x.mid");
        OPENFILENAMEA ofn = Request();
        ofn.lStructSize = c.size;
        ofn.Flags = OFN_NOCHANGEDIR;
        EXPECT_EQ(GetOpenFileNameA(&ofn), c.error == 0 ? TRUE : FALSE) << c.size;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.size;
    }
}

TEST_F(FileDialogTest, SaveStartsInTheFolderAndNameTheProgramGave) {
    struct Case {
        std::string file;
        const char* initialDir;
        std::string folder;
        std::string name;
    };
    // The folder expected when the initial one is missing, is "." or does not exist.
    const std::string here = CurrentFolder();
    const Case cases[] = {
        {"*.*", m_folder.c_str(), m_folder, ""},  // a wildcard is not a name
        {"take.wav", m_folder.c_str(), m_folder, "take.wav"},
        {"", nullptr, here, ""},
        {"", ".", here, ""},
        {"", "/no/such/folder", here, ""},
        {m_folder + "/take.wav", "/", m_folder, "take.wav"},  // a folder in the file name wins
    };
    Observe();
    for (const Case& c : cases) {
        // Keeps m_seen[0] the dialog of this case.
        m_seen.clear();
        // Cancelling keeps the current folder as it is. An accepted file would change it, and the
        // later cases compare with the folder read at the start.
        win::testing::QueueFileDialogAnswer(std::nullopt);
        OPENFILENAMEA ofn = Request(c.file.c_str());
        ofn.lpstrInitialDir = c.initialDir;
        GetSaveFileNameA(&ofn);
        ASSERT_EQ(m_seen.size(), 1u);
        EXPECT_EQ(m_seen[0].kind, FileDialogInfo::Kind::Save);
        // The request sets no title, so this is the default one.
        EXPECT_EQ(m_seen[0].title, "Save As");
        EXPECT_EQ(m_seen[0].initialFolder, c.folder) << c.file << " in " << (c.initialDir ? c.initialDir : "null");
        EXPECT_EQ(m_seen[0].initialFileName, c.name) << c.file;
    }
}

TEST_F(FileDialogTest, SaveAppendsTheDefaultExtensionToANameWithout) {
    struct Case {
        std::string answer;
        std::string path;
        // Set when the name has an extension of its own that is not the default. ".WAV" counts as
        // equal to "wav", while ".v2" is kept and reported.
        bool extensionDifferent;
    };
    const Case cases[] = {
        {m_folder + "/out", m_folder + "/out.wav", false},
        {"relative", m_folder + "/relative.wav", false},  // typed names are in the folder shown
        {m_folder + "/out.WAV", m_folder + "/out.WAV", false},
        {m_folder + "/out.v2", m_folder + "/out.v2", true},
    };
    for (const Case& c : cases) {
        win::testing::QueueFileDialogAnswer(c.answer);
        // A fresh request for each case, so a flag set by the previous call is not carried over.
        OPENFILENAMEA ofn = Request();
        // Given without a dot; the dialog adds it, so "out" becomes "out.wav".
        ofn.lpstrDefExt = "wav";
        ofn.Flags = OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
        ASSERT_TRUE(GetSaveFileNameA(&ofn));
        EXPECT_EQ(m_file, c.path);
        EXPECT_EQ((ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent) << c.answer;
    }
}

TEST_F(FileDialogTest, TheCustomFilterComesFirstAndIndexZeroSelectsIt) {
    Observe();
    // The rest of the array is zero, which gives the list the second zero that ends it.
    char custom[64] = "Mine\0*.kar\0";
    win::testing::QueueFileDialogAnswer(std::nullopt);
    OPENFILENAMEA ofn = Request();
    ofn.lpstrFilter = "All\0*.*\0";
    ofn.lpstrCustomFilter = custom;
    ofn.nMaxCustFilter = sizeof custom;
    // Zero picks the custom filter, while the entries of lpstrFilter count from 1.
    ofn.nFilterIndex = 0;
    GetOpenFileNameA(&ofn);
    ASSERT_EQ(m_seen.size(), 1u);
    ASSERT_EQ(m_seen[0].filters.size(), 2u);
    EXPECT_EQ(m_seen[0].filters[0].description, "Mine");
    EXPECT_EQ(m_seen[0].filters[0].patterns, (std::vector<std::string>{"*.kar"}));
    EXPECT_EQ(m_seen[0].filterIndex, 0u);
}

}  // namespace
