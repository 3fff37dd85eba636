// The MIDI file read last, kept while the file stays as it was: the graphs
// that one Open builds (the length probe, then the player) read and parse it
// once between them.
#pragma once

#include <memory>
#include <string>

#include "platform/media/midi/SmfReader.h"

namespace midi {

// As ReadSmf, with the result shared: null with error filled on failure.
std::shared_ptr<const SmfInfo> ReadRecentSmf(const std::string& path, SmfError& error);

}  // namespace midi
