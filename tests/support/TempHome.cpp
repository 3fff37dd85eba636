#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The sound card's mixer state is read once, by the card of the process, so
// every test of one process shares one state folder, removed at exit.
const std::string& ProcessStateFolder()
{
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "tonecast-state-XXXXXX").string();
        std::string made = mkdtemp(pattern.data());
        static std::string removeAtExit;
        removeAtExit = made;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removeAtExit, ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace

TempHome::TempHome()
{
    std::string pattern = (fs::temp_directory_path() / "tonecast-test-XXXXXX").string();
    m_home = mkdtemp(pattern.data());
    if (const char* h = std::getenv("HOME")) {
        m_hadHome = true;
        m_oldHome = h;
    }
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfig = true;
        m_oldConfig = c;
    }
    setenv("HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
    setenv("XDG_STATE_HOME", ProcessStateFolder().c_str(), 1);
}

TempHome::~TempHome()
{
    if (m_hadHome)
        setenv("HOME", m_oldHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (m_hadConfig)
        setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    fs::remove_all(m_home, ignored);
}

std::string TempHome::settingsPath() const { return m_home + "/.config/Quillmoor/tonecast.ini"; }

std::string TempHome::musicFolder() const { return m_home + "/Music"; }

void TempHome::createMusicFolder() const { fs::create_directories(musicFolder()); }

void TempHome::writeSettings(const std::string& content) const
{
    fs::create_directories(fs::path(settingsPath()).parent_path());
    std::ofstream(settingsPath(), std::ios::binary) << content;
}

std::string TempHome::readFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempHome::exists(const std::string& path) const { return fs::exists(path); }
