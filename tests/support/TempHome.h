// A fresh home folder and configuration folder for one test, so that the
// program's settings and music folder are the test's own.
#pragma once

#include <string>

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& home() const { return m_home; }
    std::string settingsPath() const;  // $XDG_CONFIG_HOME/Quillmoor/tonecast.ini
    std::string musicFolder() const;   // ~/Music
    void createMusicFolder() const;
    void writeSettings(const std::string& content) const;
    std::string readFile(const std::string& path) const;
    bool exists(const std::string& path) const;

private:
    std::string m_home;
    std::string m_oldHome;
    std::string m_oldConfig;
    bool m_hadHome = false;
    bool m_hadConfig = false;
};
