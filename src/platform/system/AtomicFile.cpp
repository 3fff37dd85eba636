#include "platform/system/AtomicFile.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/DebugLog.h"

namespace sys {

namespace {

bool Fail(const std::string& what, const std::string& path, int error) {
    DebugLog("system", what + " " + path + ": " + std::strerror(error));
    return false;
}

bool WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    g_free(folder);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A settings file kept in a dotfiles checkout is a symbolic link to it: the
// file the link names is the one replaced, and the link stays.
std::string FileBehindLinks(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* target = realpath(path.c_str(), nullptr);
    if (!target) return path;  // a link to nothing: replaced itself
    std::string resolved(target);
    std::free(target);
    return resolved;
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: look first. Only this
    // program writes here, so the gap between the look and the rename is safe.
    if (g_file_test(to.c_str(), G_FILE_TEST_EXISTS)) {
        errno = EEXIST;
        return false;
    }
    return g_rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool KeepAsideAsCorrupt(const std::string& file) {
    constexpr int kMostKept = 10000;
    for (int n = 0; n < kMostKept; ++n) {
        std::string aside = file + ".corrupt";
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        if (RenameWithoutReplacing(file, aside)) {
            DebugLog("system", "moved the unusable " + file + " aside to " + aside);
            return true;
        }
        if (errno != EEXIST) {
            DebugLog("system",
                     "cannot move " + file + " aside to " + aside + ": " + std::strerror(errno) + "; not writing");
            return false;
        }
    }
    DebugLogF("system", "cannot move %s aside: %d unusable files are kept already; not writing", file.c_str(),
              kMostKept);
    return false;
}

bool ReplaceFileAtomically(const std::string& named, const std::string& contents) {
    const std::string path = FileBehindLinks(named);
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail("cannot create a temporary file beside", path, errno);
    const std::string temporary(name.data());
    if (!WriteAll(fd, contents) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail("cannot write", temporary, error);
    }
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Fail("cannot write", temporary, error);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Fail("cannot replace", path, error);
    }
    // The rename itself reaches the disk only with its folder.
    SyncFolder(path);
    return true;
}

}  // namespace sys
