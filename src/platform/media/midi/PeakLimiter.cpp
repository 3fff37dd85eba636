#include "platform/media/midi/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace midi {

PeakLimiter::PeakLimiter()
    : delay_(kSlots * kRenderChannels, 0.0f),
      gains_(kSlots, 1.0),
      releaseStep_(std::pow(10.0, kReleaseDbPerSecond / 20.0 / kRenderRate)) {}

void PeakLimiter::Reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(gains_.begin(), gains_.end(), 1.0);
    newest_ = 0;
    lastGain_ = 1.0;
}

void PeakLimiter::Process(const float* in, float* out, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        const float* frame = in + f * kRenderChannels;
        float peak = 0.0f;
        for (int c = 0; c < kRenderChannels; ++c) peak = std::max(peak, std::fabs(frame[c]));

        // The slot after the newest holds the oldest frame: the one to send
        // out now, and the slot the new frame takes once it has gone.
        const size_t slot = newest_ + 1 == kSlots ? 0 : newest_ + 1;
        float* held = &delay_[slot * kRenderChannels];
        const double gain = gains_[slot];
        lastGain_ = gain;
        for (int c = 0; c < kRenderChannels; ++c) {
            float sample = held[c];
            // Unity leaves the sample untouched rather than multiplied by 1.
            if (gain != 1.0) sample = static_cast<float>(sample * gain);
            held[c] = frame[c];
            out[f * kRenderChannels + c] = sample;
        }

        // The new frame starts where the release of the one before has got
        // to; the clamp makes unity exact again, not merely close.
        gains_[slot] = std::min(1.0, gains_[newest_] * releaseStep_);
        newest_ = slot;

        if (peak > kThreshold) {
            // A straight ramp from unity down to the gain this peak needs,
            // over the frames still waiting in front of it, so that the gain
            // is reached when the peak leaves; earlier ramps that are already
            // lower stay lower.
            const double needed = kThreshold / peak;
            for (size_t back = 1; back < kSlots; ++back) {
                const size_t s = (slot + kSlots - back) % kSlots;
                const double ramp = needed + (1.0 - needed) * static_cast<double>(back) / kSlots;
                gains_[s] = std::min(gains_[s], ramp);
            }
            gains_[slot] = std::min(gains_[slot], needed);
        }
    }
}

}  // namespace midi
