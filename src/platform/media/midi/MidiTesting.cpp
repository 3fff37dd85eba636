/*
 * Lets tests replace the SoundFont path, under its mutex, and switch the flag for loading all
 * samples.
 */
#include "platform/media/midi/Testing.h"

#include "platform/media/midi/Seams.h"

namespace midi::testing {

void OverrideSoundFontPath(const std::string& path) {
    detail::SoundFontOverride& override = detail::TheSoundFontOverride();
    std::lock_guard lock(override.mutex);
    override.path = path;
}

void LoadAllSamples(bool all) { detail::LoadAllSamplesFlag() = all; }

}  // namespace midi::testing
