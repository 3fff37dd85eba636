// What the renderer produces, in the units the graphs count in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace midi {

// Media times are 100-ns units, as the graphs count them.
constexpr int64_t kUnitsPerSecond = 10'000'000;

constexpr int kRenderRate = 44100;
constexpr int kRenderChannels = 2;
// The synthesiser's block; Render writes whole blocks only.
constexpr size_t kRenderStep = 64;
// The safety limiter looks this far ahead, and so delays the whole stream
// by it: two blocks.
constexpr size_t kLimiterLookAhead = 2 * kRenderStep;
// The longest a tail may ring after the last note event: a looped note that
// is never released would otherwise never end.
constexpr int64_t kMaxTail = 4 * kUnitsPerSecond;

}  // namespace midi
