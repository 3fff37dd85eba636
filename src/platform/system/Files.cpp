/*
 * Carries out the Windows file calls on POSIX descriptors. CreateFileA checks the share modes of
 * the files already open, opens the path and enters the descriptor in one process-wide table;
 * ReadFile, WriteFile and CloseHandle look the handle up there. The table's mutex is held for the
 * whole of each of these four calls, so no handle can be closed while another thread reads or
 * writes through it. The calls that take only paths or buffers do not touch the table.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/system/DebugLog.h"
#include "platform/system/RegularFile.h"

namespace {

std::atomic<UINT> g_errorMode{0};

// Device and inode identify the file however its path was spelt, hard and symbolic links included;
// access and shareMode are kept to be weighed against later opens.
struct OpenFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    DWORD access = 0;
    DWORD shareMode = 0;
};

struct HandleTable {
    std::mutex mutex;
    std::map<std::uintptr_t, OpenFile> files;
    // Handles count up in steps of 4 (0x1000, 0x1004, ...) and are not handed out again after
    // closing, unlike descriptor numbers, which the system reuses at once.
    std::uintptr_t next = 0x1000;
};

HandleTable& TheHandles() {
    static HandleTable table;
    return table;
}

// Always false, so that a BOOL function can set the last error and return FALSE in one statement.
bool FailWithErrno(int error) {
    SetLastError(sys::ErrorFromErrno(error));
    return false;
}

// ENOENT for a path whose folder is missing is a missing path, not a missing
// file, as Windows tells them apart.
DWORD MissingError(const char* path) {
    gchar* folder = g_path_get_dirname(path);
    const bool folderExists = g_file_test(folder, G_FILE_TEST_IS_DIR);
    g_free(folder);
    return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Turns Windows access and disposition into open() flags, or -1 for an unknown disposition.
// GENERIC_WRITE with CREATE_ALWAYS gives O_WRONLY, O_CREAT and O_TRUNC. With neither access bit
// the file opens read-only, but ReadFile still refuses it, since it goes by the access asked for.
int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool reads = access & GENERIC_READ;
    const bool writes = access & GENERIC_WRITE;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return flags;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    default:
        return -1;
    }
}

// Whether an open with `access` and `shareMode` may stand beside `other`.
bool SharingAllows(const OpenFile& other, DWORD access, DWORD shareMode) {
    // The test runs both ways: the earlier open must share what the new one wants to do, and the
    // new one must share what the earlier one already does. A file opened for reading with
    // FILE_SHARE_READ alone thus refuses a later writer, whatever that writer shares.
    if ((access & GENERIC_READ) && !(other.shareMode & FILE_SHARE_READ)) return false;
    if ((access & GENERIC_WRITE) && !(other.shareMode & FILE_SHARE_WRITE)) return false;
    if ((other.access & GENERIC_READ) && !(shareMode & FILE_SHARE_READ)) return false;
    if ((other.access & GENERIC_WRITE) && !(shareMode & FILE_SHARE_WRITE)) return false;
    return true;
}

// The caller holds the table's mutex. A path that stat cannot reach conflicts with nothing; the
// open that follows reports the error.
bool ConflictsWithOpenFile(HandleTable& table, const char* path, DWORD access, DWORD shareMode) {
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    for (const auto& [handle, file] : table.files)
        if (file.device == info.st_dev && file.inode == info.st_ino && !SharingAllows(file, access, shareMode))
            return true;
    return false;
}

// The pointer is good only while the caller holds the mutex, as CloseHandle erases the entry. Null
// for a handle not in the table.
OpenFile* FileOf(HandleTable& table, HANDLE handle) {
    auto it = table.files.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.files.end() ? nullptr : &it->second;
}

}  // namespace

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }

HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD, HANDLE) {
    const int flags = OpenFlags(access, disposition);
    if (!path || !*path || flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    HandleTable& table = TheHandles();
    std::lock_guard lock(table.mutex);
    // Checked before the open, because O_TRUNC would already have emptied a file that another
    // handle refuses to share.
    if (ConflictsWithOpenFile(table, path, access, shareMode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    // Asked before the open, which may itself create the file; afterwards a new file could not be
    // told from an old one.
    const bool existed = g_file_test(path, G_FILE_TEST_EXISTS);
    // Nothing here may wait: a FIFO at the path would block a plain open()
    // until a writer came. Only plain files are the program's files.
    bool notAFile = false;
    const int fd = sys::OpenRegularFile(path, flags, 0666, &notAFile);
    if (fd < 0) {
        // Saved first, since the calls made to choose the error may change errno.
        const int error = errno;
        SetLastError(notAFile          ? ERROR_ACCESS_DENIED
                     : error == ENOENT ? MissingError(path)
                                       : sys::ErrorFromErrno(error));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info {};
    fstat(fd, &info);
    const std::uintptr_t handle = table.next;
    table.next += 4;
    table.files[handle] = OpenFile{fd, info.st_dev, info.st_ino, access, shareMode};
    const bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    // Set on success too: callers of CREATE_ALWAYS and OPEN_ALWAYS read the last error to learn
    // whether the file was there before.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(handle);
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void*) {
    if (bytesRead) *bytesRead = 0;
    HandleTable& table = TheHandles();
    std::lock_guard lock(table.mutex);
    OpenFile* file = FileOf(table, handle);
    if (!file || !(file->access & GENERIC_READ)) {
        SetLastError(file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ssize_t n;
    do n = read(file->fd, buffer, bytesToRead);
    while (n < 0 && errno == EINTR);
    if (n < 0) return FailWithErrno(errno);
    // At the end of the file n is 0: the call still succeeds, and the zero count is what tells the
    // caller.
    if (bytesRead) *bytesRead = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void*) {
    if (bytesWritten) *bytesWritten = 0;
    HandleTable& table = TheHandles();
    std::lock_guard lock(table.mutex);
    OpenFile* file = FileOf(table, handle);
    if (!file || !(file->access & GENERIC_WRITE)) {
        SetLastError(file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(buffer);
    DWORD written = 0;
    while (written < bytesToWrite) {
        // write may take only part of the buffer, so the loop goes on from where it stopped. If a
        // later part fails, bytesWritten still reports what went out before it.
        const ssize_t n = write(file->fd, bytes + written, bytesToWrite - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (bytesWritten) *bytesWritten = written;
            return FailWithErrno(errno);
        }
        written += static_cast<DWORD>(n);
    }
    if (bytesWritten) *bytesWritten = written;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    HandleTable& table = TheHandles();
    std::lock_guard lock(table.mutex);
    auto it = table.files.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.files.end()) {
        sys::DebugLog("system", "CloseHandle: not an open handle");
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int result = close(it->second.fd);
    // The entry goes even when close reports an error, so the handle is invalid from here on and
    // its descriptor is not closed twice.
    table.files.erase(it);
    return result == 0 ? TRUE : FailWithErrno(errno);
}

BOOL DeleteFileA(const char* path) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // As Windows does, only files go, and a read-only one stays. A device
    // node, FIFO or socket is not the program's to remove; a symbolic link
    // goes itself, whatever it points to.
    struct stat info {};
    // The write bits are tested here because unlink asks for permission on the folder, not on the
    // file, and would remove a read-only one. When lstat fails, unlink is left to report why.
    if (lstat(path, &info) == 0 && (!(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ||
                                    (S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path) == 0) return TRUE;
    const int error = errno;
    SetLastError(error == ENOENT ? MissingError(path) : sys::ErrorFromErrno(error));
    return FALSE;
}

namespace {

// Copies `text` as the Windows path calls do: the length on success, the
// size needed when it does not fit.
DWORD CopyOut(const std::string& text, DWORD size, char* buffer) {
    // For "/tmp/", 5 characters long, a size of 6 copies it and returns 5; a size of 5 copies
    // nothing and returns 6. A null buffer also gets the size needed.
    if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetTempPathA(DWORD size, char* buffer) {
    std::string folder = g_get_tmp_dir();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return CopyOut(folder, size, buffer);
}

DWORD GetModuleFileNameA(HMODULE, char* buffer, DWORD size) {
    // On Linux this link names the running executable.
    gchar* target = g_file_read_link("/proc/self/exe", nullptr);
    if (!target) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    const std::string path = target;
    g_free(target);
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Room is needed for the terminator as well: a 10-character path in a buffer of 10 is cut to 9
    // characters, and the result is 10. A result equal to size therefore means truncation, as a
    // path that fits returns less.
    if (path.size() + 1 > size) {
        std::memcpy(buffer, path.c_str(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
