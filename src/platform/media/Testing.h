// What tests of the media layer may change.
#pragma once

#include <cstdint>

namespace media::testing {
// Recordings stop at `bytes` of audio instead of at the largest WAV file;
// 0 restores the real limit.
void SetWavAudioLimit(std::uint64_t bytes);

// What the video windows of all graphs did with their frames since the last
// reset: arrived at the sink, painted, painted more than one frame period
// after they arrived, replaced by the next one before they were painted.
struct VideoFrameCounts {
    int arrived = 0;
    int painted = 0;
    int late = 0;
    int neverShown = 0;
};
VideoFrameCounts VideoFrames();
void ResetVideoFrames();
}  // namespace media::testing
