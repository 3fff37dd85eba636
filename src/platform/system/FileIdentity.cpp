#include "platform/system/FileIdentity.h"

#include <sys/stat.h>

namespace sys {

bool IsSameFile(const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    if (!a || !b || stat(a, &first) != 0 || stat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

long long FileLength(const char* path) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

}  // namespace sys
