// Which General MIDI SoundFont the synthesiser loads: a build-time setting,
// with Debian's TimGM6mb as the fallback when the setting's file is missing.
#pragma once

#include <string>

namespace midi {

// The configured SoundFont, else the fallback when that exists; when neither
// exists, the configured path (so that the error names what is missing).
std::string SoundFontPath();

// Empty when the SoundFont at SoundFontPath() exists, else the text to show.
std::string SoundFontProblem();

namespace testing {
// Makes SoundFontPath() answer path (no fallback); empty restores the setting.
void OverrideSoundFontPath(const std::string& path);
}  // namespace testing

}  // namespace midi
