// A look-ahead safety limiter for the renderer's interleaved F32 stereo
// stream. Dense General MIDI passages can pass full scale at the
// synthesiser's gain; a lower gain would leave ordinary music too quiet, so
// only the rare peaks are brought down. Where no peak is near, the gain is
// exactly 1 and every sample comes out bit-identical, only later by
// kLookAhead frames.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/media/midi/RenderFormat.h"

namespace midi {

class PeakLimiter {
public:
    // About 2.9 ms, a whole number of synthesiser blocks so that the delayed
    // stream still comes in whole blocks.
    static constexpr size_t kLookAhead = kLimiterLookAhead;
    // -0.3 dBFS: headroom for the rounding of the conversion to 16 bits.
    static constexpr double kThreshold = 0.9660508789898133;
    // Back to unity in about 160 ms from the 2.4 dB the densest files need;
    // slow enough that a dense passage does not pump.
    static constexpr double kReleaseDbPerSecond = 15.0;

    PeakLimiter();

    // Reads frames frames from in and writes as many to out, kLookAhead
    // frames behind; in and out may be the same buffer. Feeding kLookAhead
    // frames of silence at the end lets the last frames out.
    void Process(const float* in, float* out, size_t frames);

    // Silence in the delay line and unity gain, as when new.
    void Reset();

    // The gain applied to the frame that came out last.
    double Gain() const { return m_lastGain; }

private:
    // A frame leaves as many frames after it came in as there are slots.
    static constexpr size_t kSlots = kLookAhead;
    std::vector<float> m_delay;   // kSlots frames, interleaved
    std::vector<double> m_gains;  // the gain each held frame will leave with
    size_t m_newest = 0;          // slot of the frame that came in last
    double m_lastGain = 1.0;
    double m_releaseStep = 1.0;
};

}  // namespace midi
