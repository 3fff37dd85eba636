/*
 * Makes a uniquely named folder on construction and deletes it, contents included, on destruction.
 */
#include "support/base/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp rewrites the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, ignored);
    fs::remove_all(m_path, ignored);
}
