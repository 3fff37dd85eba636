// What one playback sink has handed to the card and the card has not yet
// played.
//
// At the real-time pace, samples arrive in bursts at the pace of the player's
// clock and the card takes one period at a time at the pace of its own. A
// stream starts sounding a fixed latency after its first sample arrived, so
// that the arrival jitter of the player's buffers never empties it mid-sound;
// when it runs dry (the player paused, stopped or ended) it waits for that
// latency again before sounding.
//
// When the card runs free, the player renders as fast as it can and the two
// hand the music over in blocks, each side woken once a block: the player
// fills the stream up to kFreeAheadFrames and then waits until the card has
// taken it down to kFreeBlockFrames; the card, once it has emptied the
// stream, waits until a block is there again (or the music ends). A stream
// whose player plays but has not delivered the next period holds the card,
// so the mix never has a gap the music did not have.
//
// At either pace a stream that sounds and whose player plays but is late
// with its next period (a loaded machine) holds the card until it comes, so
// a recording never has a gap that the music did not have.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/audio/MixerState.h"
#include "platform/audio/SoundCard.h"

namespace audio {

enum class StreamReadiness {
    Idle,     // nothing to wait for: its player is not playing, or it ended
    Ready,    // its next period is there (or the last, shorter one)
    Filling,  // running free, its player is delivering the next block
    Starved,  // its player plays but has delivered nothing for a while
};

class PlaybackStream {
public:
    static constexpr std::int64_t kLatencyNs = 60'000'000;
    static constexpr std::size_t kFreeAheadFrames = 16 * kSampleRate;
    static constexpr std::size_t kFreeBlockFrames = 8 * kSampleRate;
    // Running free, a player that wrote within this time is delivering.
    static constexpr std::int64_t kDeliveringNs = 500'000'000;

    // `poke` wakes the card's clock when the stream's readiness may have
    // changed, as a card that holds for it waits to be told.
    explicit PlaybackStream(CardPace pace = CardPace::RealTime, std::function<void()> poke = {});

    // Whether the stream's player is playing now; set once by the sink. Until
    // then (and when unset) the stream never holds the card.
    void SetPlayingQuery(std::function<bool()> isPlaying);

    // From the player's streaming thread: interleaved stereo, mix scale.
    void Write(const float* samples, std::size_t count, std::int64_t nowNs);

    // Room for the player's next buffer: always at the real-time pace; when
    // running free, while the stream holds less than kFreeAheadFrames, and
    // once full, when the card has taken it down to kFreeBlockFrames. Waits
    // up to `slice` for room and says whether there is.
    bool WaitForRoom(std::chrono::milliseconds slice);

    // The player's end of stream: the last period may be a short one.
    void EndOfStream();

    // `held`, when given, receives the frames the stream holds.
    StreamReadiness Readiness(std::size_t frames, std::size_t* held = nullptr);

    // Whether taking `frames` frames now would run the stream dry in the
    // middle of its sound: it sounds, it has not ended, its player plays, and
    // fewer frames are there.
    bool WouldRunDry(std::size_t frames);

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
    bool HasRoom() const;
    void Poke() const;
    std::size_t Held() const { return m_front.size() - m_head + m_back.size(); }
    void Forget();

    const CardPace m_pace;
    const std::function<void()> m_poke;
    std::function<bool()> m_isPlaying;

    std::mutex m_mutex;
    std::condition_variable m_played;
    // Not played yet: m_front from m_head on, then m_back. The card takes from
    // the front and the player adds to the back; an emptied front changes
    // places with the back, so no sample is moved once it is written and the
    // lock is never held for long.
    std::vector<float> m_front;
    std::size_t m_head = 0;
    std::vector<float> m_back;
    bool m_full = false;      // running free: the player waits for the card to take a block
    bool m_draining = false;  // running free: the card takes what is there, a block came
    std::int64_t m_lastWriteNs = 0;
    bool m_sounding = false;
    std::int64_t m_firstArrivalNs = 0;
    bool m_started = false;  // written to since it last ran dry at an end or was cleared
    bool m_ending = false;
};

}  // namespace audio
