// Command lines split by the rules Windows programs use for theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/ProcessLaunch.h"

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    struct Case {
        const char* line;
        Args expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog", {"prog"}},
        {"  prog  a\tb  ", {"prog", "a", "b"}},
        {"\"/opt/My Player/play\" \"a file.mid\"", {"/opt/My Player/play", "a file.mid"}},
        {"prog \"\" x", {"prog", "", "x"}},                          // an empty quoted argument is kept
        {"prog a\"b c\"d", {"prog", "ab cd"}},                       // quotes group inside a word
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},         // "" inside quotes is a quote
        {"prog a\\\"b", {"prog", "a\"b"}},                           // \" is a quote
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},                   // \\" is a backslash, then quoting
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},                     // \\\" is a backslash and a quote
        {"prog C:\\dir\\ a\\\\b", {"prog", "C:\\dir\\", "a\\\\b"}},  // backslashes alone are themselves
        {"prog \"unterminated arg", {"prog", "unterminated arg"}},
        {"\"C:\\Program Files\\x\\\" y", {"C:\\Program Files\\x\\", "y"}},  // the program name knows no escapes
    };
    for (const Case& c : cases) EXPECT_EQ(sys::SplitCommandLine(c.line), c.expected) << c.line;
}

}  // namespace
