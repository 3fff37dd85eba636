// The state behind the MIDI renderer's seams: another SoundFont, and loading
// all of its samples as the reference to compare with. The renderer reads it;
// the testing library (platform/media/midi/Testing.h) is the only writer.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace midi::detail {

// While `path` is not empty, SoundFontPath() answers it.
struct SoundFontOverride {
    std::mutex mutex;
    std::string path;
};
SoundFontOverride& TheSoundFontOverride();

// What LoadsAllSamples() answers.
std::atomic<bool>& LoadAllSamplesFlag();

}  // namespace midi::detail
