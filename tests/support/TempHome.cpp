#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/system/IniDocument.h"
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

TempHome::~TempHome() {
    // The state folder is the process's: the next test of the process gets
    // the card's own pace.
    if (m_paceSet) SetCardPace("free");
}

std::string TempHome::SettingsPath() const { return Home() + "/.config/Quillmoor/tonecast.ini"; }

std::string TempHome::MusicFolder() const { return Home() + "/Music"; }

void TempHome::CreateMusicFolder() const { fs::create_directories(MusicFolder()); }

void TempHome::WriteSettings(const std::string& content) const { WriteBytes(SettingsPath(), content); }

std::string TempHome::ReadFile(const std::string& path) const { return ReadBytes(path); }

bool TempHome::Exists(const std::string& path) const { return fs::exists(path); }

void TempHome::SetCardPace(const std::string& pace) const {
    const std::string path = ProcessStateFolder() + "/tonecast/virtual-card.ini";
    auto doc = sys::IniDocument::Parse(fs::exists(path) ? ReadBytes(path) : std::string());
    ASSERT_TRUE(doc) << path << " is not readable";
    doc->SetValue("Card", "pace", pace);
    m_paceSet = pace != "free";
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, doc->Text());
}
