// The SoundFont parsed once for the process and played by every synthesiser.
//
// Parsing a General MIDI SoundFont's headers costs as much as rendering
// seconds of music, and each render needs a fresh synthesiser (see Synth.h).
// So one synthesiser of its own loads the file and owns it; every other one
// is given a view of it: a SoundFont whose presets start their voices from
// the parsed presets (FluidSynth's fluid_synth_start), so the sound is the
// same as from a font loaded into that synthesiser itself.
//
// The parsed font loads a preset's samples when it is pinned (or, in the
// owner, selected), never because a view selects it: the views' presets do
// not tell the parsed font of their selections, which keeps synthesisers that
// play at once on other threads from counting on the font's shared state.
#pragma once

#include <fluidsynth.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/midi/PresetId.h"
#include "platform/media/midi/SmfPresets.h"

namespace midi {

class ParsedSoundFont : public std::enable_shared_from_this<ParsedSoundFont> {
public:
    // The parsed font for this path and way of loading samples: the one the
    // process has, or a new parse (null with error filled).
    static std::shared_ptr<ParsedSoundFont> For(const std::string& path, bool eager, std::string& error);
    ~ParsedSoundFont();
    ParsedSoundFont(const ParsedSoundFont&) = delete;
    ParsedSoundFont& operator=(const ParsedSoundFont&) = delete;

    const std::string& Path() const { return m_path; }

    // The presets the selections end on, as a synthesiser's channels resolve
    // them (its bank-select style and its fallbacks for banks and programs
    // the font lacks are FluidSynth's own), sorted, each pinned for the
    // caller; one whose samples cannot be loaded is left out.
    std::vector<PresetId> ResolveAndPin(const std::vector<PresetSelection>& selections);

    // Holds the samples of the preset in memory until as many Unpin calls;
    // false when they could not be loaded.
    bool Pin(const PresetId& preset);
    void Unpin(const PresetId& preset);

    // Adds a view of the font to synth, which owns it and keeps this font
    // alive; a preset other than the `pinned` ones (which its caller holds)
    // is pinned when it first plays there, until the synthesiser is deleted.
    // The font's id in synth, or FLUID_FAILED.
    int AddViewTo(fluid_synth_t* synth, const std::vector<PresetId>& pinned);

private:
    ParsedSoundFont() = default;
    bool PinLocked(const PresetId& preset);
    struct View;

    std::mutex m_mutex;  // the owner's channels and the pins, from any thread
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_owner = nullptr;
    fluid_sfont_t* m_font = nullptr;
    int m_fontId = -1;
    std::string m_path;
    bool m_eager = false;
    std::map<PresetId, int> m_pins;
};

// A synthesiser with no SoundFont and the settings the owner and every one
// that plays the font share (`eager`: it loads every sample of a font it
// loads); its settings in `settings`. Null with error filled.
fluid_synth_t* NewSynth(bool eager, fluid_settings_t*& settings, std::string& error);

// How often the SoundFont's headers have been parsed in this process.
long SoundFontParses();

}  // namespace midi
