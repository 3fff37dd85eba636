// What a user can act on when a file given to --convert cannot be converted:
// the checks a conversion from the command line makes before the dialog opens
// the file, in the words a person would use.
#pragma once

#include <optional>
#include <string>

// Nothing when `path` may be converted (the dialog then reads it), else why
// not: missing, a folder, not a plain file, unreadable, empty, or named as a
// MIDI file without a MIDI file's header.
std::optional<std::string> WhyNotMidi(const std::string& path);
