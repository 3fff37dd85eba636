// Plays the reader's clean image into a synthesiser: each event goes to the
// synthesiser just before the first block of frames that starts at or after
// its time, tracks merged in time order (the lower track first at one tick),
// tempo changes from any track applying to all. The image is read where it
// lies, so a file of millions of notes costs no memory beyond its bytes.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <queue>
#include <vector>

namespace midi {

class SmfSequencer {
public:
    // `image` must outlive the sequencer.
    explicit SmfSequencer(const std::vector<uint8_t>& image);

    // Sends every event whose time falls at or before `frame` (44100 a second).
    void PlayUntil(int64_t frame, fluid_synth_t* synth);

    // Every track has reached its end.
    bool Done() const { return m_due.empty(); }

private:
    struct Track {
        const uint8_t* at = nullptr;
        const uint8_t* end = nullptr;
        uint64_t tick = 0;  // of the event at `at`
    };
    struct Due {
        uint64_t tick;
        uint32_t track;
        bool operator>(const Due& other) const { return tick != other.tick ? tick > other.tick : track > other.track; }
    };

    // Reads the delta before the next event; false at the track's end.
    bool Advance(Track& track);
    int64_t FrameOf(uint64_t tick) const;
    // Plays the event at the track's cursor and moves past it; false at its end.
    bool PlayNext(Track& track, fluid_synth_t* synth);

    uint32_t m_division = 480;
    std::vector<Track> m_tracks;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> m_due;
    // The tempo in force and where it began: ticks times microseconds per
    // quarter summed up to there, so that times are exact however many
    // changes came before.
    uint64_t m_tempoTick = 0;
    unsigned __int128 m_tempoSum = 0;
    uint32_t m_microsPerQuarter = 500'000;
};

}  // namespace midi
