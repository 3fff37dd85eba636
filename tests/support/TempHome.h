// A fresh home folder and configuration folder for one test, so that the
// program's settings and music folder are the test's own.
#pragma once

#include <string>

#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

class TempHome {
public:
    TempHome();
    ~TempHome();  // a pace set here goes back to the card's own
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Home() const { return m_folder.Path(); }
    std::string SettingsPath() const;  // $XDG_CONFIG_HOME/Quillmoor/tonecast.ini
    std::string MusicFolder() const;   // ~/Music
    void CreateMusicFolder() const;
    void WriteSettings(const std::string& content) const;
    // The built-in card's pace ("free" or "real-time") in its mixer file,
    // which the card reads again at the next Open. Tests of what happens
    // while a conversion runs (Stop in the middle, the used-time status)
    // ask for real time; a free-running conversion is over in a moment.
    void SetCardPace(const std::string& pace) const;
    std::string ReadFile(const std::string& path) const;
    bool Exists(const std::string& path) const;

private:
    ScratchFolder m_folder;
    mutable bool m_paceSet = false;
    ScopedEnv m_home;
    ScopedEnv m_config;
};
