// What the program asks of a file beyond opening it: whether two paths name
// the same file, and how long it is.
#pragma once

namespace sys {

// True when both paths name one existing file, however they are spelt
// (links, "..", another case of the same name on a folder that ignores case).
bool IsSameFile(const char* a, const char* b);

// What a path names, as far as writing a file there goes (links followed).
// A read-only file is one without a write permission bit, or one the user
// may not write.
enum class FileKind { Missing, WritableFile, ReadOnlyFile, Folder, Device, Fifo, Socket };
FileKind KindOfFile(const char* path);

// The file's length in bytes, or -1 when there is no such file.
long long FileLength(const char* path);

}  // namespace sys
