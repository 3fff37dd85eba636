// Files as the program opens, deletes and names them. Handles are entries in a
// table of our own, so a stale handle is refused rather than closing some
// other descriptor. Failures set the last error (LastError.h).
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/system/LastError.h"

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Nothing on Linux shows error boxes; the mode is only kept and returned.
UINT SetErrorMode(UINT mode);

// INVALID_HANDLE_VALUE on failure. A folder is not a file: opening one fails
// with ERROR_ACCESS_DENIED. As Windows does, CREATE_ALWAYS and OPEN_ALWAYS on
// an existing file succeed with ERROR_ALREADY_EXISTS as the last error, and a
// second open that the first one's share mode does not allow (within this
// process) fails with ERROR_SHARING_VIOLATION.
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
BOOL CloseHandle(HANDLE handle);
BOOL DeleteFileA(const char* path);

// The temporary folder with a trailing '/'. Returns the length written
// (without the terminator), or the size needed (with it) when `size` is too
// small, or 0 on failure.
DWORD GetTempPathA(DWORD size, char* buffer);
// The running program's path. Returns the length written; a buffer too small
// gets the truncated path, terminated, `size` as the result and
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
