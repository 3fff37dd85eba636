/*
 * Picks the SoundFont path, from an override first, then the environment, then two built-in paths,
 * and checks that the file picked has a SoundFont header. The choice is made afresh at each call,
 * so a later change of the override or the environment counts.
 */
#include "platform/media/midi/SoundFont.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/media/midi/Seams.h"

#ifndef TONECAST_SOUNDFONT
#define TONECAST_SOUNDFONT "/usr/share/sounds/sf2/default-GM.sf2"
#endif

namespace midi {
namespace {

constexpr const char* kFallbackSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SoundFontPath() {
    {
        detail::SoundFontOverride& override = detail::TheSoundFontOverride();
        std::lock_guard lock(override.mutex);
        // The returned string is built before the lock is released, so a writer holding the same
        // mutex cannot change the path halfway.
        if (!override.path.empty()) return override.path;
    }
    // The user's choice (the command line's --soundfont, or the settings):
    // taken as it stands, so that a mistake is reported, not covered up.
    if (const char* chosen = std::getenv("TONECAST_SOUNDFONT"); chosen != nullptr && *chosen != '\0') return chosen;
    // Also reached when the variable is set but empty.
    if (IsRegularFile(TONECAST_SOUNDFONT)) return TONECAST_SOUNDFONT;
    if (IsRegularFile(kFallbackSoundFont)) return kFallbackSoundFont;
    return TONECAST_SOUNDFONT;
}

std::string SoundFontProblem() {
    std::string path = SoundFontPath();
    if (!IsRegularFile(path))
        return "The General MIDI SoundFont " + path +
               " is missing, so MIDI files cannot be played. Install the package fluid-soundfont-gm "
               "or timgm6mb-soundfont (or another General MIDI SoundFont at that path).";
    // A SoundFont 2 file is a RIFF file of the form "sfbk".
    char header[12] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(header, sizeof header);
    // A file shorter than 12 bytes ends here too, since a short read sets the fail bit.
    if (!file) return "The SoundFont " + path + " cannot be read, so MIDI files cannot be played.";
    // Bytes 4 to 7 hold the RIFF size and are not compared.
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "sfbk", 4) != 0)
        return "The file " + path + " is not a SoundFont (a .sf2 file), so MIDI files cannot be played with it.";
    return {};
}

bool LoadsAllSamples() { return detail::LoadAllSamplesFlag(); }

detail::SoundFontOverride& detail::TheSoundFontOverride() {
    // Made at the first call, so it is ready even for code that runs before main.
    static SoundFontOverride override;
    return override;
}

std::atomic<bool>& detail::LoadAllSamplesFlag() {
    static std::atomic<bool> all{false};
    return all;
}

}  // namespace midi
