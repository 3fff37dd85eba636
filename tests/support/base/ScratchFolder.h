// A fresh folder in the temporary folder, removed with all it holds when
// the object goes, also when a test took its permissions away.
#pragma once

#include <string>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "tonecast-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
