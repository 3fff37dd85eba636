// Makes a RIFF WAVE file's sizes agree with its length (internal). A writer
// stopped before its end of stream (a write error, a drain that timed out)
// leaves the sizes it wrote at the start; the audio written so far stays
// playable once they are corrected.
#pragma once

#include <string>

namespace media {

// True when the header now tells the truth (already did, or was patched);
// false when the file is no RIFF WAVE file or cannot be opened.
bool RepairWavHeader(const std::string& path);

}  // namespace media
