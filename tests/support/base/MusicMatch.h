// A recording of the music held against its offline render, second by
// second: a dropout that loses a few milliseconds barely moves a whole
// file's correlation, but it leaves digital silence where the render sounds,
// and a lost period shifts every second after it.
#pragma once

#include <vector>

struct MusicMatch {
    bool found = false;          // the recording holds the music at all
    int shift = 0;               // frames of the recording before the render's first
    double lowest = 0;           // the lowest correlation of any second of the music
    int lowestSecond = -1;       // which second that is (0: the first)
    int gaps = 0;                // runs of silence inside the recording where the render sounds
    double recordedSeconds = 0;  // from the music's start to the recording's end
};

// Both mono at 44100 Hz. The recording may hold silence before the music
// (the card's lead-in) and after it.
MusicMatch MatchMusic(const std::vector<float>& render, const std::vector<float>& recorded);
