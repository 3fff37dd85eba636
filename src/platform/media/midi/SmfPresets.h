// Which sounds a file asks the synthesiser for: every bank and program it
// selects on each channel, worked out from the file alone, so that the
// renderer can have the SoundFont's samples in memory before the music plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/midi/SmfTrack.h"

namespace midi {

// A program change as the synthesiser receives it, with the bank select
// controllers (CC0, CC32) the channel held at that moment. How the bank
// numbers map to the SoundFont's banks is the synthesiser's business; so is
// channel 10's drum bank.
struct PresetSelection {
    uint8_t channel = 0;
    uint8_t bankMsb = 0;
    uint8_t bankLsb = 0;
    uint8_t program = 0;

    friend bool operator==(const PresetSelection&, const PresetSelection&) = default;
    friend auto operator<=>(const PresetSelection&, const PresetSelection&) = default;
};

// More than any real file selects; a file that selects more has the rest
// loaded as the music reaches them.
constexpr size_t kMaxPresetSelections = 4096;

// Sorted, each selection once. A channel that sounds a note before any
// program change (or after a GM, GS or XG reset) plays the channel's
// power-on sound, listed as bank 0, program 0. Format 2 lays the tracks end
// to end, as the sequencer plays them.
std::vector<PresetSelection> CollectPresetSelections(int format, const std::vector<SmfTrack>& tracks);

}  // namespace midi
