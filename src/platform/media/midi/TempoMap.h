// Ticks to 100-ns units: tempo changes applied per tick (120 bpm until the
// first one), or the fixed frame rate of SMPTE time, where tempo is ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/midi/SmfTrack.h"

namespace midi {

class TempoMap {
public:
    // division: the header's raw 16-bit value; changes in any order.
    TempoMap(int division, std::vector<TempoChange> changes);
    // Rounded to the unit; a time beyond what int64_t holds reads as its
    // maximum, which is far beyond any length the reader accepts.
    int64_t TimeAt(uint64_t tick) const { return Rounded(ScaledTimeAt(tick)); }
    // The time in units times a factor fixed by the division, exact: format 2's
    // patterns are laid end to end as one track, so their times must add up
    // before the one rounding the player's reading of that track makes.
    unsigned __int128 ScaledTimeAt(uint64_t tick) const;
    int64_t Rounded(unsigned __int128 scaled) const;

private:
    // Where each tempo starts, with ticks * microseconds per quarter * 10
    // summed up to there: a time is then one search and one division, so a
    // file of many tracks and many tempo changes costs no more than its size.
    struct Segment {
        uint64_t tick = 0;
        uint32_t microsPerQuarter = 0;
        unsigned __int128 sum = 0;
    };
    int m_division;
    std::vector<Segment> m_segments;  // by tick; the first starts at 0 at 120 bpm
};

}  // namespace midi
