// The media layer's test interface: each call sets or reads the state behind one seam.
#include "platform/media/Testing.h"

#include "platform/media/Seams.h"

namespace media::testing {

void SetWavAudioLimit(std::uint64_t bytes) { detail::WavAudioLimitOverride() = bytes; }

VideoFrameCounts VideoFrames() {
    const detail::VideoFrameCounters& c = detail::TheVideoFrameCounters();
    return {c.arrived.load(), c.painted.load(), c.late.load(), c.neverShown.load()};
}

void ResetVideoFrames() {
    detail::VideoFrameCounters& c = detail::TheVideoFrameCounters();
    for (std::atomic<int>* counter : {&c.arrived, &c.painted, &c.late, &c.neverShown}) *counter = 0;
}

}  // namespace media::testing
