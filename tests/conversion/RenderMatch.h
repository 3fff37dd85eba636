// A recording held against the offline render of the same MIDI file, sample
// for sample: the card adds nothing but silence before and after the music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RenderMatch {
    bool rendered = false;           // the offline render worked
    bool found = false;              // the recording holds sound at all
    std::size_t differing = 0;       // samples that differ once lined up
    std::size_t firstDiffering = 0;  // frame of the render where they start to
    double leadingSeconds = 0;       // silence before the music
    double trailingSeconds = 0;      // what follows the render's last frame
};

// `recorded` is interleaved 16-bit stereo as the WAV file holds it.
RenderMatch MatchRender(const std::vector<std::int16_t>& recorded, const std::string& midiPath);
