// What tests of the media layer may change.
#pragma once

#include <cstdint>

namespace media::testing {
// Recordings stop at `bytes` of audio instead of at the largest WAV file;
// 0 restores the real limit.
void SetWavAudioLimit(std::uint64_t bytes);
}  // namespace media::testing
