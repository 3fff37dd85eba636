#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/system/DisplayedText.h"
#include "support/base/ScopedEnv.h"

namespace {

// "scène" with its è in Latin-1, as a file system may hold the name.
const std::string kLatin1Name = "sc\xE8ne.mid";

TEST(DisplayedText, TextThatIsNotUtf8ReadsAsGLibShowsAFileName) {
    struct Case {
        const char* what;
        std::optional<std::string> encoding;  // G_FILENAME_ENCODING
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8 as it is", std::nullopt, "sc\xC3\xA8ne \xE6\x97\xA5\xE6\x9C\xAC.mid",
         "sc\xC3\xA8ne \xE6\x97\xA5\xE6\x9C\xAC.mid"},
        {"a byte that is not UTF-8", std::nullopt, kLatin1Name, "sc\xEF\xBF\xBDne.mid"},
        {"a name in the desktop's file-name encoding", std::string("ISO-8859-1"), kLatin1Name, "sc\xC3\xA8ne.mid"},
        {"UTF-8 whatever that encoding", std::string("ISO-8859-1"), "sc\xC3\xA8ne.mid", "sc\xC3\xA8ne.mid"},
    };
    for (const Case& c : cases) {
        ScopedEnv encoding("G_FILENAME_ENCODING", c.encoding);
        // GLib reads the encoding once for each thread.
        std::string shown;
        std::thread([&] { shown = sys::DisplayedText(c.text); }).join();
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

}  // namespace
