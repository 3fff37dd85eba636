// Reading a file that belongs in the user's folders as a plain file (the
// settings, the card's mixer state). Someone may have put a FIFO, a device
// or a socket at such a path: opening it for reading would block for good
// or feed bytes without end, so it is refused without waiting on it.
#pragma once

#include <string>

namespace sys {

enum class ReadOutcome {
    Read,      // `contents` holds the whole file
    Missing,   // nothing at the path
    NotAFile,  // a folder, FIFO, device or socket
    Failed,    // there, but unreadable (`why` says how)
};

ReadOutcome ReadRegularFile(const std::string& path, std::string& contents, std::string& why);

}  // namespace sys
