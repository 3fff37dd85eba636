// How big a MIDI file the reader takes, and how long its music may be.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/media/midi/RenderFormat.h"

namespace midi {

// Far beyond any MIDI file a person writes, far below what a file renamed
// .mid could make us allocate; checked before anything is read.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

// The recording is a RIFF WAVE file of 16-bit stereo at the render rate.
// Its size fields are 32 bits, so the whole file stays below 4 GiB.
constexpr uint64_t kWavHeaderBytes = 44;
constexpr uint64_t kWavBytesPerFrame = 4;
constexpr uint64_t kMaxWavFrames = (uint64_t{0xFFFF'FFFF} - kWavHeaderBytes) / kWavBytesPerFrame;
// The renderer stops on whole blocks, after the music and at most kMaxTail
// after it (frames rounded up), so the longest music whose render still fits:
// The limiter's delay comes first, and the file must hold it as well.
constexpr uint64_t kMaxRenderFrames = kMaxWavFrames / kRenderStep * kRenderStep - kLimiterLookAhead;
constexpr int64_t kMaxLength =
    static_cast<int64_t>(kMaxRenderFrames * kUnitsPerSecond / kRenderRate) - kMaxTail;  // 6:45:43.9

static_assert(kMaxLength > (6 * 3600 + 45 * 60) * kUnitsPerSecond && kMaxLength < 7 * 3600 * kUnitsPerSecond);

}  // namespace midi
