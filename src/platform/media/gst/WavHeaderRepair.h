// Makes a RIFF WAVE file's sizes agree with its length (internal). A writer
// stopped before its end of stream (a write error, a drain that timed out, a
// killed program) leaves the sizes it wrote at the start; the audio written
// so far stays playable once they are corrected.
#pragma once

#include <cstdint>
#include <string>

namespace media {

enum class WavSizes {
    NotWav,       // no RIFF WAVE file with a data chunk (or no file)
    AlreadyTrue,  // nothing to change
    Corrected,    // the sizes were rewritten
    Failed,       // the sizes could not be written
};

// The largest data chunk a RIFF file can describe once `dataOffset` bytes of
// header come before it: the RIFF size (the file's length less 8) is 32 bits.
std::uint64_t LargestWavData(std::uint64_t dataOffset, std::uint32_t blockAlign);

// Sizes that cover the whole frames on disk (no more than a RIFF file can
// describe; bytes beyond stay in the file and out of the header). With
// `durableFirst` the file's data is flushed to the disk before its header
// claims it, so that a power loss never leaves a header that overstates.
WavSizes CorrectWavSizes(const std::string& path, bool durableFirst = false);
// The same on a file already open for reading and writing.
WavSizes CorrectWavSizesOf(int fd, bool durableFirst = false);

// CorrectWavSizes, with a debug line when it had to correct something. True
// when the header now tells the truth.
bool RepairWavHeader(const std::string& path);

}  // namespace media
