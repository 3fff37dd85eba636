// A fresh home folder and configuration folder for one test, so that the
// program's settings and music folder are the test's own.
#pragma once

#include <string>

#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

class TempHome {
public:
    TempHome();

    const std::string& home() const { return m_folder.path(); }
    std::string settingsPath() const;  // $XDG_CONFIG_HOME/Quillmoor/tonecast.ini
    std::string musicFolder() const;   // ~/Music
    void createMusicFolder() const;
    void writeSettings(const std::string& content) const;
    std::string readFile(const std::string& path) const;
    bool exists(const std::string& path) const;

private:
    ScratchFolder m_folder;
    ScopedEnv m_home;
    ScopedEnv m_config;
};
