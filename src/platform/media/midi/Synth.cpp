#include "platform/media/midi/Synth.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/media/midi/RenderFormat.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/system/DebugLog.h"

#if TONECAST_HAVE_OPENMP
#include <omp.h>
#endif

namespace midi {
namespace {

std::mutex g_keptMutex;
// Never freed: it outlives every renderer, also those of other threads at exit.
Synth* g_kept = nullptr;
std::atomic<long> g_fileOpens{0};

void LogFluid(int level, const char* message, void*) {
    if (level == FLUID_DBG) return;
    sys::DebugLog("fluidsynth", message);
}

void PrepareLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, LogFluid, nullptr);
        }
#if TONECAST_HAVE_OPENMP
        // Debian's libfluidsynth starts a team of OpenMP threads per core when it
        // loads a SoundFont; one thread renders as fast and loads sooner.
        omp_set_num_threads(1);
#endif
    });
}

// FluidSynth's own file access, counted: a synthesiser opens the file for
// every preset whose samples it takes up (they may then come from FluidSynth's
// cache), which is how a test sees that none is taken up while the music plays.
void* OpenFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file) ++g_fileOpens;
    return file;
}
int ReadFile(void* buffer, fluid_long_long_t count, void* handle) {
    if (count < 0) return FLUID_FAILED;
    const size_t wanted = static_cast<size_t>(count);
    return std::fread(buffer, 1, wanted, static_cast<std::FILE*>(handle)) == wanted ? FLUID_OK : FLUID_FAILED;
}
int SeekFile(void* handle, fluid_long_long_t offset, int origin) {
    return ::fseeko(static_cast<std::FILE*>(handle), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellFile(void* handle) {
    off_t at = ::ftello(static_cast<std::FILE*>(handle));
    return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}
int CloseFile(void* handle) { return std::fclose(static_cast<std::FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED; }

// The preset each selection ends on, as the kept synthesiser's channels
// resolve it: its bank-select style and its fallbacks for banks and programs
// the SoundFont lacks are FluidSynth's own. The channels are put back on their
// power-on presets afterwards (by the caller, once the presets are pinned
// elsewhere, so that their samples stay in the cache meanwhile).
std::vector<PresetId> Resolve(fluid_synth_t* kept, const std::vector<PresetSelection>& selections) {
    std::set<PresetId> presets;
    for (const PresetSelection& selection : selections) {
        fluid_synth_cc(kept, selection.channel, 0, selection.bankMsb);
        fluid_synth_cc(kept, selection.channel, 32, selection.bankLsb);
        fluid_synth_program_change(kept, selection.channel, selection.program);
        if (fluid_preset_t* preset = fluid_synth_get_channel_preset(kept, selection.channel)) {
            presets.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
        }
    }
    return {presets.begin(), presets.end()};
}

void RestorePowerOn(fluid_synth_t* kept, const std::vector<PresetSelection>& selections) {
    std::set<int> channels;
    for (const PresetSelection& selection : selections) channels.insert(selection.channel);
    for (int channel : channels) {
        fluid_synth_cc(kept, channel, 0, 0);
        fluid_synth_cc(kept, channel, 32, 0);
        fluid_synth_program_change(kept, channel, 0);
    }
}

}  // namespace

Synth::~Synth() {
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

void Synth::Pin(const std::vector<PresetId>& presets) {
    for (const PresetId& preset : presets) {
        if (fluid_synth_pin_preset(m_synth, m_soundFontId, preset.bank, preset.program) == FLUID_OK) {
            m_pinned.push_back(preset);
        } else {
            sys::DebugLogF("midi", "the samples of preset %d:%d could not be loaded", preset.bank, preset.program);
        }
    }
}

std::unique_ptr<Synth> SynthPool::Acquire(const std::vector<PresetSelection>& selections, std::string& error) {
    const std::string soundFont = SoundFontPath();
    if (std::string problem = SoundFontProblem(); !problem.empty()) {
        error = problem;
        sys::DebugLog("midi", error);
        return nullptr;
    }
    const bool eager = LoadsAllSamples();
    std::unique_ptr<Synth> synth = Create(soundFont, eager, error);
    if (!synth) return nullptr;
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (!g_kept || g_kept->m_soundFont != soundFont || g_kept->m_eager != eager) {
        std::unique_ptr<Synth> kept = Create(soundFont, eager, error);
        if (!kept) return nullptr;
        delete g_kept;
        g_kept = kept.release();
    }
    // The kept synthesiser's channels load what the selections resolve to, so
    // pinning them in the new one finds every sample in the cache.
    synth->Pin(Resolve(g_kept->m_synth, selections));
    RestorePowerOn(g_kept->m_synth, selections);
    return synth;
}

std::unique_ptr<Synth> SynthPool::Create(const std::string& soundFont, bool eager, std::string& error) {
    PrepareLibraryOnce();
    std::unique_ptr<Synth> synth(new Synth);
    synth->m_soundFont = soundFont;
    synth->m_eager = eager;
    synth->m_settings = new_fluid_settings();
    if (!synth->m_settings) {
        error = "the synthesiser's settings could not be created";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    // No audio driver and sample timing: the player advances by what is
    // rendered, so output is deterministic and as fast as it is asked for.
    fluid_settings_setnum(synth->m_settings, "synth.sample-rate", kRenderRate);
    fluid_settings_setnum(synth->m_settings, "synth.gain", kSynthGain);
    fluid_settings_setstr(synth->m_settings, "player.timing-source", "sample");
    fluid_settings_setint(synth->m_settings, "synth.cpu-cores", 1);
    fluid_settings_setint(synth->m_settings, "synth.dynamic-sample-loading", eager ? 0 : 1);
    synth->m_synth = new_fluid_synth(synth->m_settings);
    if (!synth->m_synth) {
        error = "the synthesiser could not be created";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    // The synthesiser owns the loader; it reads the settings it was made with.
    fluid_sfloader_t* loader = new_fluid_defsfloader(synth->m_settings);
    if (loader) {
        fluid_sfloader_set_callbacks(loader, OpenFile, ReadFile, SeekFile, TellFile, CloseFile);
        fluid_synth_add_sfloader(synth->m_synth, loader);
    }
    synth->m_soundFontId = fluid_synth_sfload(synth->m_synth, soundFont.c_str(), 1);
    if (synth->m_soundFontId == FLUID_FAILED) {
        error = "The General MIDI SoundFont " + soundFont + " could not be loaded (it is damaged or not a SoundFont).";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    return synth;
}

long SoundFontFileOpens() { return g_fileOpens; }

}  // namespace midi
