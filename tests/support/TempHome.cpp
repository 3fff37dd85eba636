#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>

#include "support/base/FileBytes.h"

namespace fs = std::filesystem;

namespace {

// The sound card's mixer state is read once, by the card of the process, so
// every test of one process shares one state folder, removed at exit.
const std::string& ProcessStateFolder() {
    static const ScratchFolder folder("tonecast-state");
    return folder.Path();
}

}  // namespace

TempHome::TempHome() : m_home("HOME", m_folder.Path()), m_config("XDG_CONFIG_HOME", m_folder.Path() + "/.config") {
    setenv("XDG_STATE_HOME", ProcessStateFolder().c_str(), 1);
}

std::string TempHome::SettingsPath() const { return Home() + "/.config/Quillmoor/tonecast.ini"; }

std::string TempHome::MusicFolder() const { return Home() + "/Music"; }

void TempHome::CreateMusicFolder() const { fs::create_directories(MusicFolder()); }

void TempHome::WriteSettings(const std::string& content) const { WriteBytes(SettingsPath(), content); }

std::string TempHome::ReadFile(const std::string& path) const { return ReadBytes(path); }

bool TempHome::Exists(const std::string& path) const { return fs::exists(path); }
