// The state behind the media layer's seams: a recording limit small enough
// for a test to reach, and counts of what the video windows did with their
// frames. The layer keeps it; the testing library (platform/media/Testing.h)
// sets and reads it.
#pragma once

#include <atomic>
#include <cstdint>

namespace media::detail {

// Bytes of audio recordings stop at in place of the largest WAV file's; 0
// keeps that file's limit.
std::atomic<std::uint64_t>& WavAudioLimitOverride();

// Frames of all video windows: arrived at the sink, painted, painted more
// than one frame period after they arrived, replaced before they were painted.
struct VideoFrameCounters {
    std::atomic<int> arrived{0};
    std::atomic<int> painted{0};
    std::atomic<int> late{0};
    std::atomic<int> neverShown{0};
};
VideoFrameCounters& TheVideoFrameCounters();

}  // namespace media::detail
