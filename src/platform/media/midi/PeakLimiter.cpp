#include "platform/media/midi/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace midi {

PeakLimiter::PeakLimiter()
    : m_delay(kSlots * kRenderChannels, 0.0f),
      m_gains(kSlots, 1.0),
      m_releaseStep(std::pow(10.0, kReleaseDbPerSecond / 20.0 / kRenderRate)) {}

void PeakLimiter::Reset() {
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    std::fill(m_gains.begin(), m_gains.end(), 1.0);
    m_newest = 0;
    m_lastGain = 1.0;
}

void PeakLimiter::Process(const float* in, float* out, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        const float* frame = in + f * kRenderChannels;
        float peak = 0.0f;
        for (int c = 0; c < kRenderChannels; ++c) peak = std::max(peak, std::fabs(frame[c]));

        // The slot after the newest holds the oldest frame: the one to send
        // out now, and the slot the new frame takes once it has gone.
        const size_t slot = m_newest + 1 == kSlots ? 0 : m_newest + 1;
        float* held = &m_delay[slot * kRenderChannels];
        const double gain = m_gains[slot];
        m_lastGain = gain;
        for (int c = 0; c < kRenderChannels; ++c) {
            float sample = held[c];
            // Unity leaves the sample untouched rather than multiplied by 1.
            if (gain != 1.0) sample = static_cast<float>(sample * gain);
            held[c] = frame[c];
            out[f * kRenderChannels + c] = sample;
        }

        // The new frame starts where the release of the one before has got
        // to; the clamp makes unity exact again, not merely close.
        m_gains[slot] = std::min(1.0, m_gains[m_newest] * m_releaseStep);
        m_newest = slot;

        if (peak > kThreshold) {
            // A straight ramp from unity down to the gain this peak needs,
            // over the frames still waiting in front of it, so that the gain
            // is reached when the peak leaves; earlier ramps that are already
            // lower stay lower.
            const double needed = kThreshold / peak;
            for (size_t back = 1; back < kSlots; ++back) {
                const size_t s = (slot + kSlots - back) % kSlots;
                const double ramp = needed + (1.0 - needed) * static_cast<double>(back) / kSlots;
                m_gains[s] = std::min(m_gains[s], ramp);
            }
            m_gains[slot] = std::min(m_gains[slot], needed);
        }
    }
}

}  // namespace midi
