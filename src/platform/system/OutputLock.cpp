#include "platform/system/OutputLock.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/DebugLog.h"

namespace sys {
namespace {

// The same name for every spelling of the path: the folder by its identity,
// the file name with its slashes-free bytes hex-encoded.
bool LockName(const std::string& path, std::string& name) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat info {};
    if (file.empty() || stat(folder.c_str(), &info) != 0) return false;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%llx-%llx-", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    name = prefix;
    // Names stay short enough for any file system: a long file name is
    // hashed rather than spelt out.
    if (file.size() > 80) {
        gchar* hash = g_compute_checksum_for_string(G_CHECKSUM_SHA256, file.c_str(), static_cast<gssize>(file.size()));
        name += hash;
        g_free(hash);
    } else {
        for (unsigned char c : file) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", c);
            name += hex;
        }
    }
    name += ".lock";
    return true;
}

}  // namespace

bool OutputLock::Take(const std::string& path) {
    Release();
    std::string name;
    if (!LockName(path, name)) return true;
    const std::string folder = std::string(g_get_user_runtime_dir()) + "/tonecast-output-locks";
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        DebugLog("system", "output lock: cannot make " + folder + ": " + std::strerror(errno));
        return true;
    }
    const std::string lockFile = folder + "/" + name;
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        DebugLog("system", "output lock: cannot open " + lockFile + ": " + std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held) DebugLog("system", "output lock: cannot lock " + lockFile + ": " + std::strerror(errno));
        return !held;
    }
    m_fd = fd;
    return true;
}

void OutputLock::Release() {
    if (m_fd < 0) return;
    // The lock file stays: removing it while another process waits to open
    // it would let two processes lock two different files of one name.
    close(m_fd);
    m_fd = -1;
}

}  // namespace sys
