// Replacing a file so that a reader sees either the old contents or the new,
// never a part: a temporary file in the same folder, flushed to disk, renamed
// over the old one.
#pragma once

#include <string>

namespace sys {

// False (with a debug line) when any step fails; the old file is then left
// as it was and no temporary file remains.
// A symbolic link at `path` stays: the file it names is replaced.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

// Moves a file that cannot be read as what it should be to the first free
// name of <file>.corrupt, <file>.corrupt.1, <file>.corrupt.2, ...: every
// earlier one stays as it was. False (with a debug line) when it could not be
// moved, and then it must not be replaced either.
bool KeepAsideAsCorrupt(const std::string& file);

}  // namespace sys
