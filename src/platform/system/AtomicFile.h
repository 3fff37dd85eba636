// Replacing a file so that a reader sees either the old contents or the new,
// never a part: a temporary file in the same folder, flushed to disk, renamed
// over the old one.
#pragma once

#include <string>

namespace sys {

// False (with a debug line) when any step fails; the old file is then left
// as it was and no temporary file remains.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

}  // namespace sys
