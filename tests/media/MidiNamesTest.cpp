// A MIDI file is known by its extension in any letter case, whatever the
// locale: under a Turkish locale the C library lowers 'I' to a dotless i.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/media/graph/PlaybackBranch.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

namespace {

// tr_TR.UTF-8 compiled into a scratch folder (the machine need not have it
// generated); the previous locale comes back when the test ends.
class TurkishLocale {
public:
    TurkishLocale() : m_path("LOCPATH", m_folder.Path().c_str()) {
        const std::string command = "localedef -i tr_TR -f UTF-8 " + (m_folder / "tr_TR.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) > 1) return;  // 1: made, with warnings
        m_previous = std::setlocale(LC_ALL, nullptr);
        m_active = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    }
    ~TurkishLocale() {
        if (m_active) std::setlocale(LC_ALL, m_previous.c_str());
    }
    bool Active() const { return m_active; }

private:
    ScratchFolder m_folder{"tonecast-locale"};
    ScopedEnv m_path;
    std::string m_previous;
    bool m_active = false;
};

TEST(MidiNames, UpperCaseExtensionsAreMidiUnderATurkishLocale) {
    TurkishLocale turkish;
    if (!turkish.Active()) GTEST_SKIP() << "localedef cannot make tr_TR.UTF-8 here";
    // The locale is the one that breaks locale-bound lowering.
    ASSERT_NE(std::tolower('I'), 'i');
    // The files do not exist, so only their names can tell.
    for (const char* name : {"/nowhere/SONG.MID", "/nowhere/Song.Midi", "/nowhere/SONG.RMI", "/nowhere/song.mid"})
        EXPECT_TRUE(media::IsMidiPath(name)) << name;
    EXPECT_FALSE(media::IsMidiPath("/nowhere/SONG.MP3"));
}

}  // namespace
