// Reading a file that belongs in the user's folders as a plain file (the
// settings, the card's mixer state). Someone may have put a FIFO, a device
// or a socket at such a path: opening it for reading would block for good
// or feed bytes without end, so it is refused without waiting on it.
#pragma once

#include <string>

namespace sys {

// open(2) of `path` with `flags` (and `mode` when it may create the file),
// never waiting on what is there, and only when it is a regular file: the
// descriptor, which blocks as usual from here on, or -1 with errno set.
// `notAFile` (when given) tells a folder, FIFO, device or socket from other
// failures.
int OpenRegularFile(const char* path, int flags, int mode = 0, bool* notAFile = nullptr);

enum class ReadOutcome {
    Read,      // `contents` holds the whole file
    Missing,   // nothing at the path
    NotAFile,  // a folder, FIFO, device or socket
    Failed,    // there, but unreadable (`why` says how)
};

ReadOutcome ReadRegularFile(const std::string& path, std::string& contents, std::string& why);

}  // namespace sys
