#include "platform/media/midi/Synth.h"

#include <atomic>

#include "platform/media/midi/SoundFont.h"
#include "platform/system/DebugLog.h"

namespace midi {
namespace {

std::atomic<long> g_made{0};

}  // namespace

Synth::~Synth() {
    // The synthesiser first: no voice of it sounds a sample that is let go.
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
    for (const PresetId& preset : m_pinned) m_font->Unpin(preset);
}

std::unique_ptr<Synth> SynthPool::Acquire(const std::vector<PresetSelection>& selections, std::string& error) {
    const std::string soundFont = SoundFontPath();
    if (std::string problem = SoundFontProblem(); !problem.empty()) {
        error = problem;
        sys::DebugLog("midi", error);
        return nullptr;
    }
    const bool eager = LoadsAllSamples();
    std::unique_ptr<Synth> synth(new Synth);
    synth->m_font = ParsedSoundFont::For(soundFont, eager, error);
    if (!synth->m_font) return nullptr;
    // It loads no SoundFont itself, so the way of loading samples is the
    // parsed font's; as eager, it lets the view start voices from the
    // parsed presets (FluidSynth refuses that to a lazily loading one).
    synth->m_synth = NewSynth(true, synth->m_settings, error);
    if (!synth->m_synth) return nullptr;
    synth->m_pinned = synth->m_font->ResolveAndPin(selections);
    if (synth->m_font->AddViewTo(synth->m_synth, synth->m_pinned) == FLUID_FAILED) {
        error = "the synthesiser could not be given the SoundFont " + soundFont;
        sys::DebugLog("midi", error);
        return nullptr;
    }
    ++g_made;
    sys::DebugLogF("midi", "synthesiser %ld of the process made", g_made.load());
    return synth;
}

long SynthesisersMade() { return g_made; }

}  // namespace midi
