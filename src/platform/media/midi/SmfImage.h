// Writes the clean SMF that the sequencer plays into the synthesiser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/midi/SmfTrack.h"

namespace midi {

std::vector<uint8_t> BuildCleanImage(int format, int division, const std::vector<SmfTrack>& tracks);

}  // namespace midi
