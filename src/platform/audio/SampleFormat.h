// Sample conversions of the card. The mix works in floats on the S16 scale
// (32768 = full scale), so S16 samples stay integers through it and come out
// bit-identical, and F32 samples are rounded once, at the output.
#pragma once

#include <cmath>
#include <cstdint>

namespace audio {

inline float S16ToMix(std::int16_t sample) { return static_cast<float>(sample); }

// F32 full scale is 1.0 = 32768, the scale audioconvert uses, so an S16
// stream converted to F32 (s / 32768, exact in a float) comes back unchanged.
inline float F32ToMix(float sample) {
    if (std::isnan(sample)) return 0.0f;
    return sample * 32768.0f;
}

// Rounded to nearest (ties to even) and clipped to the S16 range.
inline std::int16_t MixToS16(float value) {
    if (!(value > -32768.0f)) return -32768;  // also catches NaN
    if (value >= 32767.0f) return 32767;
    return static_cast<std::int16_t>(std::lrint(value));
}

}  // namespace audio
