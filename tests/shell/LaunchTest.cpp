// Starting programs for real, and ShellExecuteA and WinExec as the launch
// observer sees them.
#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/ProcessLaunch.h"
#include "platform/system/Shell.h"
#include "platform/system/Testing.h"

namespace {

using sys::testing::LaunchRecord;

// ShellExecuteA returns its status dressed as an HINSTANCE. The cast makes it a plain number:
// above 32 is success, anything else an error code.
INT_PTR Result(HINSTANCE instance) { return reinterpret_cast<INT_PTR>(instance); }

// Gives each test its own temporary folder. Once Record is called, launches are shown to an
// observer that keeps them in m_records and answers for the system.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GLib fills in the X's and hands over the string, so it is copied before g_free.
        gchar* folder = g_dir_make_tmp("shell-XXXXXX", nullptr);
        ASSERT_NE(folder, nullptr);
        m_folder = folder;
        g_free(folder);
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to go before the fixture does.
        sys::testing::SetLaunchObserver(nullptr);
        // g_rmdir removes only an empty folder, so the files go first. A test that creates one
        // without MakeFile must add it to m_files itself.
        for (const std::string& file : m_files) g_remove(file.c_str());
        g_rmdir(m_folder.c_str());
    }

    std::string MakeFile(const std::string& name) {
        const std::string path = m_folder + "/" + name;
        // The unnamed stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path) << "x";
        m_files.push_back(path);
        return path;
    }

    // A verdict of true makes the launch count as taken, false as refused. Calling it again
    // changes the verdict but keeps the earlier records.
    void Record(bool verdict) {
        sys::testing::SetLaunchObserver([this, verdict](const LaunchRecord& record) {
            m_records.push_back(record);
            return verdict;
        });
    }

    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<LaunchRecord> m_records;
};

// Waits for a file a child writes; the timeout is the watchdog.
std::string ReadWhenWritten(const std::string& path, int timeoutMs) {
    // The monotonic clock counts microseconds, so 5000 ms become 5,000,000, and setting the system
    // time cannot stretch the wait.
    const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (g_get_monotonic_time() < end) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // The child writes through a temporary name and renames it, so a
        // file that exists is complete.
        if (in.is_open()) return text.str();
        g_usleep(10 * 1000);
    }
    // A timeout comes back as text, so the caller's comparison fails and shows why.
    return "<never written>";
}

TEST_F(LaunchTest, AnArgumentWithBlanksAndQuotesArrivesWhole) {
    const std::string out = m_folder + "/out";
    m_files.push_back(out);
    const std::string argument = "a \"quoted\" name; $HOME `x`";
    // The second "sh" becomes $0, so the argument is $1, the path $2 and $# is 2. A split argument
    // would change the count, an expanded $HOME or `x` the text.
    ASSERT_TRUE(sys::LaunchProcess(
        {"sh", "-c", "printf '%s|%s' \"$1\" \"$#\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"", "sh", argument, out}));
    EXPECT_EQ(ReadWhenWritten(out, 5000), argument + "|2");
}

TEST_F(LaunchTest, StartedProgramsLeaveNoChildToReap) {
    ASSERT_TRUE(sys::LaunchProcess({"/bin/true"}));
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and a process id for one that has
    // ended. Only -1 with ECHILD means there is no child at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "the program was left as our child";
}

TEST_F(LaunchTest, WinExecSplitsTheLineAndReportsAMissingProgram) {
    // WinExec reports success as a value above 31. No observer is set yet, so these programs are
    // really looked for.
    EXPECT_GT(WinExec("/bin/true", SW_SHOW), 31u);
    EXPECT_EQ(WinExec("/no/such/program --flag", SW_SHOW), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec("no-such-program-in-any-path", SW_SHOW), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(sys::LaunchProcess({}));

    // From here the observer answers, so the player need not exist.
    Record(true);
    EXPECT_GT(WinExec("\"/opt/My Player/play\" \"C:\\music\\a b.mid\" -q", SW_SHOWNORMAL), 31u);
    ASSERT_EQ(m_records.size(), 1u);
    EXPECT_EQ(m_records[0].kind, LaunchRecord::Kind::Exec);
    EXPECT_EQ(m_records[0].argv, (std::vector<std::string>{"/opt/My Player/play", "C:\\music\\a b.mid", "-q"}));
    Record(false);
    EXPECT_EQ(WinExec("/bin/true", SW_SHOW), 0u) << "a refused launch is a failure";
}

TEST_F(LaunchTest, FindProgramLooksInThePath) {
    const std::optional<std::string> sh = sys::FindProgram("sh");
    ASSERT_TRUE(sh.has_value());
    EXPECT_EQ(sh->front(), '/');
    EXPECT_FALSE(sys::FindProgram("no-such-program-in-any-path").has_value());
}

TEST_F(LaunchTest, ShellExecuteOpensAPathAsAFileUri) {
    // The name holds a blank and a '#', which must become %20 and %23: a bare '#' would start a
    // fragment in the URI.
    MakeFile("My Song #1.mid");
    Record(true);
    const INT_PTR result =
        Result(ShellExecuteA(nullptr, "open", "My Song #1.mid", "--ignored", m_folder.c_str(), SW_SHOWNORMAL));
    EXPECT_GT(result, 32);
    ASSERT_EQ(m_records.size(), 1u);
    EXPECT_EQ(m_records[0].kind, LaunchRecord::Kind::Open);
    EXPECT_EQ(m_records[0].verb, "open");
    EXPECT_EQ(m_records[0].target, "file://" + m_folder + "/My%20Song%20%231.mid");
    EXPECT_EQ(m_records[0].parameters, "--ignored");

    EXPECT_GT(Result(ShellExecuteA(nullptr, nullptr, "https://example.org/a?b=c", nullptr, nullptr, SW_SHOW)), 32);
    ASSERT_EQ(m_records.size(), 2u);
    EXPECT_EQ(m_records[1].target, "https://example.org/a?b=c") << "a URL is handed on as it is";
}

TEST_F(LaunchTest, ShellExecuteFailuresHaveTheClassicCodes) {
    const std::string file = MakeFile("there.mid");
    const std::string locked = MakeFile("locked.mid");
    // Without any permission bits even the owner cannot read the file.
    chmod(locked.c_str(), 0);
    struct Case {
        const char* verb;
        std::string file;
        bool observerSays;
        INT_PTR expected;
    };
    // A missing file in an existing folder and a missing folder have different codes.
    std::vector<Case> cases = {
        {"open", m_folder + "/missing.mid", true, SE_ERR_FNF},
        {"open", m_folder + "/no/such/folder/x.mid", true, SE_ERR_PNF},
        {"print", file, true, SE_ERR_NOASSOC},
        {"open", "", true, SE_ERR_FNF},
        {"open", file, false, SE_ERR_NOASSOC},  // nothing took it
    };
    // Root reads the file whatever its mode, so the case would fail there.
    if (geteuid() != 0) cases.push_back({"open", locked, true, SE_ERR_ACCESSDENIED});
    for (const Case& c : cases) {
        m_records.clear();
        Record(c.observerSays);
        EXPECT_EQ(Result(ShellExecuteA(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, SW_SHOW)), c.expected)
            << c.verb << " " << c.file;
        // The one case whose observer says false is also the one that gets as far as a launch; the
        // others fail earlier and leave no record.
        EXPECT_EQ(m_records.size(), c.observerSays ? 0u : 1u) << "only a launch that was tried is observed";
    }
}

}  // namespace
