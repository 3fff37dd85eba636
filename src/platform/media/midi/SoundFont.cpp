/*
 * Picks the SoundFont path afresh on each call: a non-empty override wins unchecked, then the
 * first built-in path that is a regular file. An override naming a missing file is therefore
 * reported as a problem, not replaced.
 */
#include "platform/media/midi/SoundFont.h"

#include <atomic>
#include <mutex>
#include <sys/stat.h>

#ifndef TONECAST_SOUNDFONT
#define TONECAST_SOUNDFONT "/usr/share/sounds/sf2/default-GM.sf2"
#endif

namespace midi {
namespace {

constexpr const char* kFallbackSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::mutex g_overrideMutex;
std::string g_override;
std::atomic<bool> g_loadAll{false};

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes; a directory or dangling
    // link does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SoundFontPath() {
    {
        // The returned copy is made before the lock is released.
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (!g_override.empty()) return g_override;
    }
    if (IsRegularFile(TONECAST_SOUNDFONT)) return TONECAST_SOUNDFONT;
    if (IsRegularFile(kFallbackSoundFont)) return kFallbackSoundFont;
    return TONECAST_SOUNDFONT;
}

std::string SoundFontProblem() {
    // Asked once, so the check and the message concern the same path even if the override changes
    // meanwhile.
    std::string path = SoundFontPath();
    if (IsRegularFile(path)) return {};
    return "The General MIDI SoundFont " + path +
           " is missing, so MIDI files cannot be played. Install the package fluid-soundfont-gm "
           "or timgm6mb-soundfont (or another General MIDI SoundFont at that path).";
}

bool LoadsAllSamples() { return g_loadAll; }

namespace testing {
void LoadAllSamples(bool all) { g_loadAll = all; }

void OverrideSoundFontPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = path;
}
}  // namespace testing

}  // namespace midi
