// What tests of the MIDI renderer may change.
#pragma once

#include <string>

namespace midi::testing {

// Makes SoundFontPath() answer path (no fallback); empty restores the setting.
void OverrideSoundFontPath(const std::string& path);
// Every sample loaded with the SoundFont, as FluidSynth does by default: the
// reference that loading as the music needs them is compared against.
void LoadAllSamples(bool all);

}  // namespace midi::testing
