/*
 * Answers questions about a path from stat(), which follows links, so a link is judged by what it
 * leads to. A null path or a failed stat() counts as no file.
 */
#include "platform/system/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

bool IsSameFile(const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    if (!a || !b || stat(a, &first) != 0 || stat(b, &second) != 0) return false;
    // Inode numbers are unique only within one file system, so the device must match too.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileKind KindOfFile(const char* path) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) return FileKind::Missing;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    if (S_ISFIFO(info.st_mode)) return FileKind::Fifo;
    if (S_ISSOCK(info.st_mode)) return FileKind::Socket;
    // Folders, FIFOs and sockets are already gone, so only character and block devices remain
    // here.
    if (!S_ISREG(info.st_mode)) return FileKind::Device;
    // Root may write anything, but a file that nobody may write is meant to
    // stay as it is.
    const bool noWriteBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return noWriteBit || access(path, W_OK) != 0 ? FileKind::ReadOnlyFile : FileKind::WritableFile;
}

long long FileLength(const char* path) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

}  // namespace sys
