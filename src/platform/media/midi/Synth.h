// The synthesiser. Each render (and each rewind that is played) gets a fresh
// fluid_synth: a reused one carries state in its voices and effects
// (measured: a second pass differs in the last bits), and the oracle must be
// exact. Every one plays the SoundFont the process parsed once
// (ParsedSoundFont.h), whose own synthesiser keeps the power-on presets
// (piano and the drum kit) in memory between renders and works out which
// preset each of a file's selections ends on.
//
// Samples are loaded lazily (a full General MIDI SoundFont holds 150 MB of
// them, a file uses a few presets), but never while the music plays: a new
// synthesiser first has the samples of every preset the file selects pinned,
// so the program changes in the music find them in memory.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/midi/ParsedSoundFont.h"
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
    const std::string& SoundFont() const { return m_font->Path(); }
    // The presets whose samples are in memory for as long as this synthesiser lives.
    const std::vector<PresetId>& Pinned() const { return m_pinned; }

private:
    friend class SynthPool;
    Synth() = default;

    std::shared_ptr<ParsedSoundFont> m_font;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::vector<PresetId> m_pinned;
};

class SynthPool {
public:
    // A fresh synthesiser for the caller alone, with the samples of every
    // preset the selections need in memory; null with error filled. Several
    // may be held at once and play on separate threads.
    static std::unique_ptr<Synth> Acquire(const std::vector<PresetSelection>& selections, std::string& error);
};

// How many synthesisers Acquire has made in this process.
long SynthesisersMade();

// How often the SoundFont file has been opened in this process: once for each
// parse (SoundFontParses), and once for each preset whose samples are taken
// up (from the file, or from FluidSynth's cache of samples).
long SoundFontFileOpens();

}  // namespace midi
