// Which General MIDI SoundFont the synthesiser loads: the one the user chose
// (TONECAST_SOUNDFONT, which the program sets from --soundfont or its
// settings), else a build-time setting (by default Debian's default-GM.sf2,
// which points to FluidR3_GM once fluid-soundfont-gm is installed), with
// TimGM6mb as the fallback when the setting's file is missing.
#pragma once

#include <string>

namespace midi {

// The configured SoundFont, else the fallback when that exists; when neither
// exists, the configured path (so that the error names what is missing).
std::string SoundFontPath();

// Empty when the SoundFont at SoundFontPath() exists and is a SoundFont 2
// file, else the text to show.
std::string SoundFontProblem();

// False: samples are loaded as the music needs them (the program's way).
bool LoadsAllSamples();

}  // namespace midi
