#include "platform/media/midi/ParsedSoundFont.h"

#include <atomic>
#include <cstdio>
#include <set>

#include "platform/media/midi/RenderFormat.h"
#include "platform/media/midi/Synth.h"
#include "platform/system/DebugLog.h"

#if TONECAST_HAVE_OPENMP
#include <omp.h>
#endif

namespace midi {
namespace {

std::atomic<long> g_fileOpens{0};
std::atomic<long> g_parses{0};

std::mutex g_currentMutex;
// Never freed: it outlives every renderer, also those of other threads at exit.
std::shared_ptr<ParsedSoundFont>* g_current = new std::shared_ptr<ParsedSoundFont>;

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

// FluidSynth's own file access, counted: the font is opened for its parse and
// for every preset whose samples are taken up (they may then come from
// FluidSynth's cache), which is how a test sees that none is taken up while
// the music plays.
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

PresetId IdOf(fluid_preset_t* preset) { return {fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)}; }

}  // namespace

fluid_synth_t* NewSynth(bool eager, fluid_settings_t*& settings, std::string& error) {
    PrepareLibraryOnce();
    settings = new_fluid_settings();
    if (!settings) {
        error = "the synthesiser's settings could not be created";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    // No audio driver: the sequencer advances by what is rendered, so output
    // is deterministic and as fast as it is asked for.
    fluid_settings_setnum(settings, "synth.sample-rate", kRenderRate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", eager ? 0 : 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        error = "the synthesiser could not be created";
        sys::DebugLog("midi", error);
    }
    return synth;
}

// One synthesiser's view: its presets stand for the parsed font's, made as
// the synthesiser asks for them. Owned by the synthesiser (freed with it).
struct ParsedSoundFont::View {
    std::shared_ptr<ParsedSoundFont> font;
    fluid_sfont_t* self = nullptr;
    std::map<PresetId, fluid_preset_t*> presets;
    std::set<PresetId> held;        // the presets whose samples are held for this synthesiser
    std::set<PresetId> pinnedHere;  // of those, the unforeseen ones pinned as they played
    // Voices of one note share an id (a layered preset's voices must not end
    // each other by exclusive class); every note gets a new one.
    unsigned int nextNote = 1;

    fluid_preset_t* Stand(fluid_preset_t* parsed);

    static View& Of(fluid_sfont_t* sfont) { return *static_cast<View*>(fluid_sfont_get_data(sfont)); }
    static fluid_preset_t* Parsed(fluid_preset_t* preset) {
        return static_cast<fluid_preset_t*>(fluid_preset_get_data(preset));
    }

    static const char* Name(fluid_sfont_t* sfont) { return fluid_sfont_get_name(Of(sfont).font->m_font); }
    static fluid_preset_t* Preset(fluid_sfont_t* sfont, int bank, int program) {
        View& view = Of(sfont);
        fluid_preset_t* parsed = fluid_sfont_get_preset(view.font->m_font, bank, program);
        return parsed ? view.Stand(parsed) : nullptr;
    }
    static void IterationStart(fluid_sfont_t* sfont) { fluid_sfont_iteration_start(Of(sfont).font->m_font); }
    static fluid_preset_t* IterationNext(fluid_sfont_t* sfont) {
        View& view = Of(sfont);
        fluid_preset_t* parsed = fluid_sfont_iteration_next(view.font->m_font);
        return parsed ? view.Stand(parsed) : nullptr;
    }
    static int Free(fluid_sfont_t* sfont) {
        View* view = &Of(sfont);
        for (auto& [id, preset] : view->presets) delete_fluid_preset(preset);
        for (const PresetId& id : view->pinnedHere) view->font->Unpin(id);
        delete_fluid_sfont(sfont);
        delete view;
        return 0;
    }

    static const char* PresetName(fluid_preset_t* preset) { return fluid_preset_get_name(Parsed(preset)); }
    static int PresetBank(fluid_preset_t* preset) { return fluid_preset_get_banknum(Parsed(preset)); }
    static int PresetNumber(fluid_preset_t* preset) { return fluid_preset_get_num(Parsed(preset)); }
    static void PresetFree(fluid_preset_t*) {}  // the view deletes its presets
    static int NoteOn(fluid_preset_t* preset, fluid_synth_t* synth, int channel, int key, int velocity) {
        View& view = Of(fluid_preset_get_sfont(preset));
        fluid_preset_t* parsed = Parsed(preset);
        const PresetId id = IdOf(parsed);
        if (!view.font->m_eager && view.held.insert(id).second) {
            // A selection the file's own reading did not foresee (a sysex
            // that makes a channel a drum channel, say): its samples load now.
            if (view.font->Pin(id)) view.pinnedHere.insert(id);
        }
        return fluid_synth_start(synth, view.nextNote++, parsed, 0, channel, key, velocity);
    }
};

fluid_preset_t* ParsedSoundFont::View::Stand(fluid_preset_t* parsed) {
    const PresetId id = IdOf(parsed);
    if (auto found = presets.find(id); found != presets.end()) return found->second;
    fluid_preset_t* stand = new_fluid_preset(self, PresetName, PresetBank, PresetNumber, NoteOn, PresetFree);
    if (!stand) return nullptr;
    fluid_preset_set_data(stand, parsed);
    presets.emplace(id, stand);
    return stand;
}

std::shared_ptr<ParsedSoundFont> ParsedSoundFont::For(const std::string& path, bool eager, std::string& error) {
    std::lock_guard lock(g_currentMutex);
    if (*g_current && (*g_current)->m_path == path && (*g_current)->m_eager == eager) return *g_current;
    std::shared_ptr<ParsedSoundFont> font(new ParsedSoundFont);
    font->m_path = path;
    font->m_eager = eager;
    font->m_owner = NewSynth(eager, font->m_settings, error);
    if (!font->m_owner) return nullptr;
    // The synthesiser owns the loader; it reads the settings it was made with.
    if (fluid_sfloader_t* loader = new_fluid_defsfloader(font->m_settings)) {
        fluid_sfloader_set_callbacks(loader, OpenFile, ReadFile, SeekFile, TellFile, CloseFile);
        fluid_synth_add_sfloader(font->m_owner, loader);
    }
    ++g_parses;
    font->m_fontId = fluid_synth_sfload(font->m_owner, path.c_str(), 1);
    font->m_font =
        font->m_fontId == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(font->m_owner, font->m_fontId);
    if (!font->m_font) {
        error = "The General MIDI SoundFont " + path + " could not be loaded (it is damaged or not a SoundFont).";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    *g_current = font;
    return font;
}

ParsedSoundFont::~ParsedSoundFont() {
    if (m_owner) delete_fluid_synth(m_owner);
    if (m_settings) delete_fluid_settings(m_settings);
}

std::vector<PresetId> ParsedSoundFont::ResolveAndPin(const std::vector<PresetSelection>& selections) {
    std::lock_guard lock(m_mutex);
    std::set<PresetId> presets;
    for (const PresetSelection& selection : selections) {
        fluid_synth_cc(m_owner, selection.channel, 0, selection.bankMsb);
        fluid_synth_cc(m_owner, selection.channel, 32, selection.bankLsb);
        fluid_synth_program_change(m_owner, selection.channel, selection.program);
        if (fluid_preset_t* preset = fluid_synth_get_channel_preset(m_owner, selection.channel))
            presets.insert(IdOf(preset));
    }
    // Pinned before the channels go back to their power-on presets, so that
    // the samples the selections loaded stay in memory meanwhile.
    std::vector<PresetId> pinned;
    for (const PresetId& preset : presets)
        if (PinLocked(preset)) pinned.push_back(preset);
    std::set<int> channels;
    for (const PresetSelection& selection : selections) channels.insert(selection.channel);
    for (int channel : channels) {
        fluid_synth_cc(m_owner, channel, 0, 0);
        fluid_synth_cc(m_owner, channel, 32, 0);
        fluid_synth_program_change(m_owner, channel, 0);
    }
    return pinned;
}

bool ParsedSoundFont::Pin(const PresetId& preset) {
    std::lock_guard lock(m_mutex);
    return PinLocked(preset);
}

bool ParsedSoundFont::PinLocked(const PresetId& preset) {
    if (auto found = m_pins.find(preset); found != m_pins.end()) {
        ++found->second;
        return true;
    }
    if (fluid_synth_pin_preset(m_owner, m_fontId, preset.bank, preset.program) != FLUID_OK) {
        sys::DebugLogF("midi", "the samples of preset %d:%d could not be loaded", preset.bank, preset.program);
        return false;
    }
    m_pins.emplace(preset, 1);
    return true;
}

void ParsedSoundFont::Unpin(const PresetId& preset) {
    std::lock_guard lock(m_mutex);
    auto found = m_pins.find(preset);
    if (found == m_pins.end() || --found->second > 0) return;
    m_pins.erase(found);
    fluid_synth_unpin_preset(m_owner, m_fontId, preset.bank, preset.program);
}

int ParsedSoundFont::AddViewTo(fluid_synth_t* synth, const std::vector<PresetId>& pinned) {
    auto* view = new View;
    view->font = shared_from_this();
    view->held.insert(pinned.begin(), pinned.end());
    view->self = new_fluid_sfont(View::Name, View::Preset, View::IterationStart, View::IterationNext, View::Free);
    if (!view->self) {
        delete view;
        return FLUID_FAILED;
    }
    fluid_sfont_set_data(view->self, view);
    const int id = fluid_synth_add_sfont(synth, view->self);
    if (id == FLUID_FAILED) View::Free(view->self);
    return id;
}

long SoundFontFileOpens() { return g_fileOpens; }
long SoundFontParses() { return g_parses; }

}  // namespace midi
