/*
 * Opens a path, checks the type of what was opened, and hands back a descriptor only for a regular
 * file. ReadRegularFile builds on OpenRegularFile: a failed open becomes one of three outcomes,
 * and a good one is read to its end into memory. The type is asked of the descriptor, not the
 * path, so what was checked is what gets read.
 */
#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sys {

int OpenRegularFile(const char* path, int flags, int mode, bool* notAFile) {
    if (notAFile) *notAFile = false;
    // O_NONBLOCK: a FIFO opens at once instead of waiting for the other end.
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (notAFile) *notAFile = true;
        // Set after close(), which may change errno itself.
        errno = EACCES;
        return -1;
    }
    // Cleared even if the caller passed O_NONBLOCK in `flags`.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ReadOutcome ReadRegularFile(const std::string& path, std::string& contents, std::string& why) {
    contents.clear();
    bool notAFile = false;
    const int fd = OpenRegularFile(path.c_str(), O_RDONLY, 0, &notAFile);
    if (fd < 0) {
        if (notAFile) {
            why = "not a regular file";
            return ReadOutcome::NotAFile;
        }
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = std::strerror(errno);
        return ReadOutcome::Failed;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            close(fd);
            // Drops the part already read, so a failure never hands out half a file.
            contents.clear();
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ReadOutcome::Read;
}

}  // namespace sys
