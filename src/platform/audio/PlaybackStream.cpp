#include "platform/audio/PlaybackStream.h"

#include "platform/audio/SoundCard.h"

namespace audio {

void PlaybackStream::Write(const float* samples, std::size_t count, std::int64_t nowNs) {
    std::lock_guard lock(m_mutex);
    if (m_samples.empty() && !m_sounding) m_firstArrivalNs = nowNs;
    m_samples.insert(m_samples.end(), samples, samples + count);
}

std::size_t PlaybackStream::MixInto(float* mix, std::size_t frames, std::int64_t nowNs) {
    std::lock_guard lock(m_mutex);
    if (!m_sounding) {
        if (m_samples.empty() || nowNs - m_firstArrivalNs < kLatencyNs) return 0;
        m_sounding = true;
    }
    const std::size_t available = m_samples.size() / kChannels;
    const std::size_t taken = available < frames ? available : frames;
    const std::size_t count = taken * kChannels;
    auto sample = m_samples.begin();
    for (std::size_t i = 0; i < count; ++i, ++sample) mix[i] += *sample;
    m_samples.erase(m_samples.begin(), sample);
    if (m_samples.size() < kChannels) {
        m_samples.clear();
        m_sounding = false;
        m_played.notify_all();
    }
    return taken;
}

void PlaybackStream::Clear() {
    std::lock_guard lock(m_mutex);
    m_samples.clear();
    m_sounding = false;
    m_played.notify_all();
}

bool PlaybackStream::WaitUntilPlayed(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_mutex);
    return m_played.wait_for(lock, bound, [this] { return m_samples.empty(); });
}

}  // namespace audio
