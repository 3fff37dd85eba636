/*
 * Holds a player's interleaved samples between the thread that writes them and the clock that
 * mixes them out. Write, EndOfStream and Clear change the queue under m_mutex and then poke the
 * card, which can ask Readiness or WouldRunDry whether to hold. MixInto takes samples from the
 * front and signals m_played, on which WaitForRoom and WaitUntilPlayed sleep.
 */
#include "platform/audio/PlaybackStream.h"

#include "platform/audio/SoundCard.h"

namespace audio {

PlaybackStream::PlaybackStream(CardPace pace, std::function<void()> poke) : m_pace(pace), m_poke(std::move(poke)) {}

void PlaybackStream::SetPlayingQuery(std::function<bool()> isPlaying) {
    std::lock_guard lock(m_mutex);
    m_isPlaying = std::move(isPlaying);
}

// Called with m_mutex released, so the callback can use this stream without a deadlock.
void PlaybackStream::Poke() const {
    if (m_poke) m_poke();
}

void PlaybackStream::Write(const float* samples, std::size_t count, std::int64_t nowNs) {
    {
        std::lock_guard lock(m_mutex);
        // The latency counts from the first samples to reach a silent, empty stream; later buffers
        // do not push the start back.
        if (m_samples.empty() && !m_sounding) m_firstArrivalNs = nowNs;
        m_samples.insert(m_samples.end(), samples, samples + count);
        m_started = true;
        m_ending = false;
    }
    Poke();
}

// The caller holds m_mutex. The limit is 11025 frames, or 22050 floats, and is tested before a
// write, so one buffer may carry the queue past it.
bool PlaybackStream::HasRoom() const {
    return m_pace == CardPace::RealTime || m_samples.size() < kFreeAheadFrames * kChannels;
}

bool PlaybackStream::WaitForRoom(std::chrono::milliseconds slice) {
    std::unique_lock lock(m_mutex);
    return m_played.wait_for(lock, slice, [this] { return HasRoom(); });
}

void PlaybackStream::EndOfStream() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    Poke();
}

StreamReadiness PlaybackStream::Readiness(std::size_t frames) {
    std::function<bool()> isPlaying;
    {
        std::lock_guard lock(m_mutex);
        // For 441 frames this needs 882 samples, but once the end is announced any remainder is
        // enough, or the short last period would never be played.
        if (m_samples.size() >= frames * kChannels || (m_ending && !m_samples.empty())) return StreamReadiness::Ready;
        if (!m_started || m_ending || !m_isPlaying) return StreamReadiness::Idle;
        isPlaying = m_isPlaying;
    }
    // Asked without the stream's lock: it looks at the player's state.
    return isPlaying() ? StreamReadiness::Starved : StreamReadiness::Idle;
}

bool PlaybackStream::WouldRunDry(std::size_t frames) {
    std::function<bool()> isPlaying;
    {
        std::lock_guard lock(m_mutex);
        if (!m_sounding || m_ending || !m_isPlaying || m_samples.size() >= frames * kChannels) return false;
        isPlaying = m_isPlaying;
    }
    return isPlaying();
}

std::size_t PlaybackStream::MixInto(float* mix, std::size_t frames, std::int64_t nowNs) {
    std::lock_guard lock(m_mutex);
    if (!m_sounding) {
        const std::int64_t latency = m_pace == CardPace::RealTime ? kLatencyNs : 0;
        // At the real-time pace, samples that first arrive at 100 ms stay queued until a call at
        // 160 ms or later.
        if (m_samples.empty() || nowNs - m_firstArrivalNs < latency) return 0;
        m_sounding = true;
    }
    const std::size_t available = m_samples.size() / kChannels;
    const std::size_t taken = available < frames ? available : frames;
    const std::size_t count = taken * kChannels;
    auto sample = m_samples.begin();
    // Added, not assigned, so that other streams' sound already in the buffer is kept.
    for (std::size_t i = 0; i < count; ++i, ++sample) mix[i] += *sample;
    m_samples.erase(m_samples.begin(), sample);
    // With 300 frames queued and 441 asked for, 300 are mixed and the stream falls silent, to wait
    // out its latency again. A leftover half frame is dropped, since it would swap the channels of
    // later samples and keep WaitUntilPlayed from finishing. Without an announced end m_started
    // stays set, so the stream can still report Starved.
    if (m_samples.size() < kChannels) {
        m_samples.clear();
        m_sounding = false;
        if (m_ending) m_started = m_ending = false;
    }
    m_played.notify_all();
    return taken;
}

void PlaybackStream::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_samples.clear();
        m_sounding = false;
        m_started = m_ending = false;
        // Wakes a player waiting for room or for the end, as the emptied queue satisfies both.
        m_played.notify_all();
    }
    Poke();
}

bool PlaybackStream::WaitUntilPlayed(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_mutex);
    return m_played.wait_for(lock, bound, [this] { return m_samples.empty(); });
}

}  // namespace audio
