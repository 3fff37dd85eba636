#include "platform/media/midi/RecentSmf.h"

#include <sys/stat.h>

#include <mutex>

namespace midi {
namespace {

// What tells a file from the same file changed: a write changes its time
// of modification (to the nanosecond), a replacement its inode.
struct FileIdentity {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& other) const {
        return path == other.path && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

bool IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity = {path, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

struct Recent {
    std::mutex mutex;
    FileIdentity identity;
    std::shared_ptr<const SmfInfo> info;
};

Recent& TheRecent() {
    static Recent* recent = new Recent;  // outlives the graphs of other threads at exit
    return *recent;
}

}  // namespace

std::shared_ptr<const SmfInfo> ReadRecentSmf(const std::string& path, SmfError& error) {
    FileIdentity identity;
    const bool known = IdentityOf(path, identity);
    Recent& recent = TheRecent();
    if (known) {
        std::lock_guard lock(recent.mutex);
        if (recent.info && recent.identity == identity) return recent.info;
    }
    auto info = std::make_shared<SmfInfo>();
    if (!ReadSmf(path, *info, error)) return nullptr;
    // The identity taken before the read: a file changed while it was read is
    // read again next time.
    if (known) {
        std::lock_guard lock(recent.mutex);
        recent.identity = identity;
        recent.info = info;
    }
    return info;
}

}  // namespace midi
