// What one playback sink has handed to the card and the card has not yet
// played. Samples arrive in bursts at the pace of the player's clock; the
// card takes one period at a time at the pace of its own. A stream starts
// sounding a fixed latency after its first sample arrived, so that the
// arrival jitter of the player's buffers never empties it mid-sound; when it
// runs dry (the player paused, stopped or ended) it waits for that latency
// again before sounding.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace audio {

class PlaybackStream {
public:
    static constexpr std::int64_t kLatencyNs = 60'000'000;

    // From the player's streaming thread: interleaved stereo, mix scale.
    void Write(const float* samples, std::size_t count, std::int64_t nowNs);

    // From the card's clock: adds up to `frames` frames into `mix`. Returns
    // the frames added (0 while waiting out the latency); a stream that runs
    // dry mid-period adds what it had, the rest of the period stays silent.
    std::size_t MixInto(float* mix, std::size_t frames, std::int64_t nowNs);

    // Forgets what has not been played yet, as a sink's buffer is dropped
    // when its player seeks or flushes.
    void Clear();

    // Blocks until everything written has been played, or `bound` passed
    // (false then): the player's end of stream is held back until the card
    // has sounded its last sample, so a recording stopped at that end keeps it.
    bool WaitUntilPlayed(std::chrono::milliseconds bound);

private:
    std::mutex m_mutex;
    std::condition_variable m_played;
    std::deque<float> m_samples;
    bool m_sounding = false;
    std::int64_t m_firstArrivalNs = 0;
};

}  // namespace audio
