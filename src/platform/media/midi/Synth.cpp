#include "platform/media/midi/Synth.h"

#include <mutex>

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

void LogFluid(int level, const char* message, void*) {
    if (level == FLUID_DBG) return;
    OutputDebugStringA((std::string("fluidsynth: ") + message + "\n").c_str());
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

}  // namespace

Synth::~Synth() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

std::unique_ptr<Synth> SynthPool::Acquire(std::string& error) {
    const std::string soundFont = SoundFontPath();
    if (std::string problem = SoundFontProblem(); !problem.empty()) {
        error = problem;
        OutputDebugStringA(("midi: " + error + "\n").c_str());
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        if (!g_kept || g_kept->soundFont_ != soundFont) {
            std::unique_ptr<Synth> kept = Create(soundFont, error);
            if (!kept) return nullptr;
            delete g_kept;
            g_kept = kept.release();
        }
    }
    return Create(soundFont, error);
}

std::unique_ptr<Synth> SynthPool::Create(const std::string& soundFont, std::string& error) {
    PrepareLibraryOnce();
    std::unique_ptr<Synth> synth(new Synth);
    synth->soundFont_ = soundFont;
    synth->settings_ = new_fluid_settings();
    if (!synth->settings_) {
        error = "the synthesiser's settings could not be created";
        OutputDebugStringA(("midi: " + error + "\n").c_str());
        return nullptr;
    }
    // No audio driver and sample timing: the player advances by what is
    // rendered, so output is deterministic and as fast as it is asked for.
    fluid_settings_setnum(synth->settings_, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(synth->settings_, "synth.gain", kSynthGain);
    fluid_settings_setstr(synth->settings_, "player.timing-source", "sample");
    fluid_settings_setint(synth->settings_, "synth.cpu-cores", 1);
    synth->synth_ = new_fluid_synth(synth->settings_);
    if (!synth->synth_) {
        error = "the synthesiser could not be created";
        OutputDebugStringA(("midi: " + error + "\n").c_str());
        return nullptr;
    }
    if (fluid_synth_sfload(synth->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "The General MIDI SoundFont " + soundFont + " could not be loaded (it is damaged or not a SoundFont).";
        OutputDebugStringA(("midi: " + error + "\n").c_str());
        return nullptr;
    }
    return synth;
}

}  // namespace midi
