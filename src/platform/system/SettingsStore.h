// The per-user settings store: an INI file at
// $XDG_CONFIG_HOME/<company>/<application>.ini (default ~/.config), one group
// per section, one key per value. Integers are stored as decimal text.
// Writes are atomic (a temporary file renamed over the old one) and keep every
// other key and group. A file that cannot be read or parsed reads as defaults;
// it is moved aside before the first write, to <application>.ini.corrupt or,
// when that is taken, the first free <application>.ini.corrupt.N, so what it
// held is never lost, nor what an earlier unusable file held.
#pragma once

#include <string>

namespace sys {

class SettingsStore {
public:
    SettingsStore(std::string company, std::string application);

    int GetInt(const std::string& section, const std::string& name, int defaultValue) const;
    std::string GetString(const std::string& section, const std::string& name, const std::string& defaultValue) const;
    bool WriteInt(const std::string& section, const std::string& name, int value);
    bool WriteString(const std::string& section, const std::string& name, const std::string& value);

    // The file this store reads and writes.
    std::string Path() const;

private:
    std::string m_company;
    std::string m_application;
};

}  // namespace sys
