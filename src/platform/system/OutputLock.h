// Keeps two conversions from recording into the same file at once. The lock
// is taken on a small file of its own under the user's runtime folder,
// named after the output's folder (device and inode) and file name, so that
// every spelling of the path meets the same lock and the output itself can
// be deleted and made afresh while it is held. flock() locks go with the
// process: a killed conversion leaves no stale lock behind.
#pragma once

#include <string>

namespace sys {

class OutputLock {
public:
    OutputLock() = default;
    ~OutputLock() { Release(); }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // False when another process holds the lock for `path`. A lock that
    // cannot be made at all (no runtime folder) is not a reason to refuse a
    // conversion, so that counts as taken.
    bool Take(const std::string& path);
    void Release();

private:
    int m_fd = -1;
};

}  // namespace sys
