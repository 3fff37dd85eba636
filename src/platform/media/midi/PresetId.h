// A preset of the SoundFont, as the synthesiser resolved a file's selection
// to it (a bank or program the SoundFont lacks falls back to one it has).
#pragma once

#include <compare>

namespace midi {

struct PresetId {
    int bank = 0;
    int program = 0;

    friend bool operator==(const PresetId&, const PresetId&) = default;
    friend auto operator<=>(const PresetId&, const PresetId&) = default;
};

}  // namespace midi
