#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>

#include "support/base/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// The sound card's mixer state is read once, by the card of the process, so
// every test of one process shares one state folder, removed at exit.
const std::string& ProcessStateFolder()
{
    static const ScratchFolder folder("tonecast-state");
    return folder.path();
}

}  // namespace

TempHome::TempHome()
    : m_home("HOME", m_folder.path()), m_config("XDG_CONFIG_HOME", m_folder.path() + "/.config")
{
    setenv("XDG_STATE_HOME", ProcessStateFolder().c_str(), 1);
}

std::string TempHome::settingsPath() const { return home() + "/.config/Quillmoor/tonecast.ini"; }

std::string TempHome::musicFolder() const { return home() + "/Music"; }

void TempHome::createMusicFolder() const { fs::create_directories(musicFolder()); }

void TempHome::writeSettings(const std::string& content) const { WriteBytes(settingsPath(), content); }

std::string TempHome::readFile(const std::string& path) const { return ReadBytes(path); }

bool TempHome::exists(const std::string& path) const { return fs::exists(path); }
