/*
 * Queues a player's samples until the card mixes them, and tells each side when the other has made
 * progress. Write appends and MixInto takes away, both under m_mutex; Readiness and WouldRunDry
 * let the card decide whether to hold for this stream. The player's thread sleeps on m_played,
 * while the card is woken through the poke callback. Neither that callback nor the playing query
 * runs with the mutex held, so they may take locks of their own.
 */
#include "platform/audio/PlaybackStream.h"

#include <algorithm>

#include "platform/audio/CardClock.h"
#include "platform/audio/SoundCard.h"

namespace audio {

PlaybackStream::PlaybackStream(CardPace pace, std::function<void()> poke) : m_pace(pace), m_poke(std::move(poke)) {}

void PlaybackStream::SetPlayingQuery(std::function<bool()> isPlaying) {
    std::lock_guard lock(m_mutex);
    m_isPlaying = std::move(isPlaying);
}

void PlaybackStream::Poke() const {
    if (m_poke) m_poke();
}

void PlaybackStream::Write(const float* samples, std::size_t count, std::int64_t nowNs) {
    bool poke = true;
    {
        std::lock_guard lock(m_mutex);
        // The latency counts from the first write into an empty, silent stream; later writes must
        // not push the start back.
        if (Held() == 0 && !m_sounding) m_firstArrivalNs = nowNs;
        const std::size_t before = Held();
        m_back.insert(m_back.end(), samples, samples + count);
        m_started = true;
        m_ending = false;
        m_lastWriteNs = nowNs;
        if (m_pace == CardPace::FreeRunning) {
            // The card waits for a whole block, and is told once when it is there.
            constexpr std::size_t kBlock = kFreeBlockFrames * kChannels;
            // True only for the write that crosses the block size. A write taking the stream from
            // 7 to 9 seconds pokes the card, the next one from 9 to 10 does not.
            poke = before < kBlock && Held() >= kBlock;
            if (Held() >= kFreeAheadFrames * kChannels) m_full = true;
        }
    }
    if (poke) Poke();
}

bool PlaybackStream::HasRoom() const {
    if (m_pace == CardPace::RealTime) return true;
    // Two thresholds, so the player is not woken for every period taken. Filled to 16 seconds, the
    // stream has no room until 8 seconds or less are left; not yet full, it has room at anything
    // below 16.
    return m_full ? Held() <= kFreeBlockFrames * kChannels : Held() < kFreeAheadFrames * kChannels;
}

bool PlaybackStream::WaitForRoom(std::chrono::milliseconds slice) {
    std::unique_lock lock(m_mutex);
    const bool room = m_played.wait_for(lock, slice, [this] { return HasRoom(); });
    // Ends the full state, so the player may fill up to the upper threshold again.
    if (room) m_full = false;
    return room;
}

void PlaybackStream::EndOfStream() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    Poke();
}

StreamReadiness PlaybackStream::Readiness(std::size_t frames, std::size_t* heldFrames) {
    std::function<bool()> isPlaying;
    bool delivering = false;
    {
        std::lock_guard lock(m_mutex);
        const std::size_t held = Held();
        if (heldFrames) *heldFrames = held / kChannels;
        // Once the end is known, any remainder counts as ready, since no further samples will
        // complete the period.
        if (m_ending && held > 0) return StreamReadiness::Ready;
        if (m_pace == CardPace::RealTime || m_draining) {
            if (held >= frames * kChannels) return StreamReadiness::Ready;
            m_draining = false;  // running free: the next block is awaited
        } else if (held >= kFreeBlockFrames * kChannels) {
            // From here on single periods are enough, until fewer than `frames` are left; then a
            // whole block is needed again.
            m_draining = true;
            return StreamReadiness::Ready;
        }
        if (!m_started || m_ending || !m_isPlaying) return StreamReadiness::Idle;
        isPlaying = m_isPlaying;
        delivering = m_pace == CardPace::FreeRunning && CardClock::NowNs() - m_lastWriteNs < kDeliveringNs;
    }
    // Asked without the stream's lock: it looks at the player's state.
    if (!isPlaying()) return StreamReadiness::Idle;
    return delivering ? StreamReadiness::Filling : StreamReadiness::Starved;
}

bool PlaybackStream::WouldRunDry(std::size_t frames) {
    std::function<bool()> isPlaying;
    {
        std::lock_guard lock(m_mutex);
        if (!m_sounding || m_ending || !m_isPlaying || Held() >= frames * kChannels) return false;
        // Copied so that the query can be called after the lock is released.
        isPlaying = m_isPlaying;
    }
    return isPlaying();
}

std::size_t PlaybackStream::MixInto(float* mix, std::size_t frames, std::int64_t nowNs) {
    std::lock_guard lock(m_mutex);
    if (!m_sounding) {
        const std::int64_t latency = m_pace == CardPace::RealTime ? kLatencyNs : 0;
        // At the real-time pace, samples that first arrived at 0 ms give nothing at 50 ms and
        // start sounding at 60 ms.
        if (Held() == 0 || nowNs - m_firstArrivalNs < latency) return 0;
        m_sounding = true;
    }
    const std::size_t available = Held() / kChannels;
    const std::size_t taken = available < frames ? available : frames;
    std::size_t count = taken * kChannels;
    // Takes at most two passes. With 100 samples left in front and 300 wanted, it adds 100, swaps,
    // then adds 200 from the former back. As count never exceeds what is held, the swapped-in
    // front is not empty.
    while (count > 0) {
        if (m_head == m_front.size()) {
            m_front.swap(m_back);
            m_back.clear();
            m_head = 0;
        }
        const std::size_t step = std::min(count, m_front.size() - m_head);
        const float* sample = m_front.data() + m_head;
        for (std::size_t i = 0; i < step; ++i) mix[i] += sample[i];
        mix += step;
        m_head += step;
        count -= step;
    }
    // Less than one whole frame cannot be played, and a leftover sample would keep WaitUntilPlayed
    // from seeing an empty stream. Clearing m_sounding makes the next write start a new latency.
    if (Held() < kChannels) {
        Forget();
        m_sounding = false;
        m_draining = false;
        if (m_ending) m_started = m_ending = false;
    }
    // The player is woken once a block (running free), or when it all played.
    if (m_pace == CardPace::RealTime || Held() == 0 || (m_full && HasRoom())) m_played.notify_all();
    return taken;
}

void PlaybackStream::Clear() {
    {
        std::lock_guard lock(m_mutex);
        Forget();
        m_full = m_draining = false;
        m_sounding = false;
        m_started = m_ending = false;
        // Wakes a player waiting for room or for the end, as both conditions now hold.
        m_played.notify_all();
    }
    Poke();
}

void PlaybackStream::Forget() {
    m_front.clear();
    m_back.clear();
    m_head = 0;
}

bool PlaybackStream::WaitUntilPlayed(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_mutex);
    return m_played.wait_for(lock, bound, [this] { return Held() == 0; });
}

}  // namespace audio
