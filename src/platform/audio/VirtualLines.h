// The lines of the virtual card's one capture device, in mixer order, with
// the defaults of a fresh card: like a typical sound card out of the box,
// the microphone is the recording source and the loop-back line is off
// until a program or the user switches it on; every level starts at full.
#pragma once

#include <vector>

#include "platform/audio/MixerState.h"

namespace audio {

constexpr std::size_t kStereoMixLine = 0;

inline std::vector<MixerLine> VirtualCardDefaultLines() {
    return {
        {"Stereo Mix", false, 1.0},
        {"Microphone", true, 1.0},
        {"Line In", false, 1.0},
    };
}

}  // namespace audio
