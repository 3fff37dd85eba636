// The synthesiser. Each render (and each rewind) gets a fresh fluid_synth:
// a reused one carries state in its voices and effects (measured: a second
// pass differs in the last bits), and the oracle must be exact.
//
// Samples are loaded lazily (a full General MIDI SoundFont holds 150 MB of
// them, a file uses a few presets), but never while the music plays: a new
// synthesiser first loads and pins the samples of every preset the file
// selects, so the program changes in the music find them in memory. The first
// synthesiser of the process is kept, with the power-on presets (piano and the
// drum kit) selected, so that FluidSynth's sample cache holds those between
// renders; it also works out which preset each of a file's selections ends on.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/midi/PresetId.h"
#include "platform/media/midi/SmfPresets.h"

namespace midi {

// Level chosen with bench/midi_render: a lone piano note sits near -30 dBFS.
// The densest General MIDI files can pass full scale with it on some
// SoundFonts; the renderer's PeakLimiter catches those peaks.
constexpr double kSynthGain = 0.2;

class Synth {
public:
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    fluid_synth_t* Get() const { return m_synth; }
    const std::string& SoundFont() const { return m_soundFont; }
    // The presets whose samples are in memory for as long as this synthesiser lives.
    const std::vector<PresetId>& Pinned() const { return m_pinned; }

private:
    friend class SynthPool;
    Synth() = default;
    void Pin(const std::vector<PresetId>& presets);

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    int m_soundFontId = -1;
    std::string m_soundFont;
    bool m_eager = false;
    std::vector<PresetId> m_pinned;
};

class SynthPool {
public:
    // A fresh synthesiser for the caller alone, with the samples of every
    // preset the selections need in memory; null with error filled.
    static std::unique_ptr<Synth> Acquire(const std::vector<PresetSelection>& selections, std::string& error);

private:
    static std::unique_ptr<Synth> Create(const std::string& soundFont, bool eager, std::string& error);
};

// How often the SoundFont file has been opened in this process: once for each
// synthesiser that loads it, and once for each preset whose samples one of
// them takes up (from the file, or from FluidSynth's cache of samples).
long SoundFontFileOpens();

}  // namespace midi
