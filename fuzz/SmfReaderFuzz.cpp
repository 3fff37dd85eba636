// Any bytes given to the reader are refused with an error, or read with a
// length a WAV file can hold and a clean image that reads back the same and
// that the sequencer plays to its end.
#include <fluidsynth.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SmfSequencer.h"

namespace {

void Check(bool held, const char* what) {
    if (held) return;
    std::fprintf(stderr, "fuzz_smf_reader: %s\n", what);
    std::abort();
}

// No SoundFont: the synthesiser takes every message and sounds none.
fluid_synth_t* QuietSynth() {
    static fluid_synth_t* synth = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return new_fluid_synth(new_fluid_settings());
    }();
    return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    midi::SmfInfo info;
    midi::SmfError error;
    if (!midi::ParseSmf(bytes, info, error)) {
        Check(error.kind != midi::SmfError::Kind::None && !error.text.empty(), "a refusal without an error");
        return 0;
    }
    Check(info.length >= 0 && info.length <= midi::kMaxLength, "a length beyond what a WAV file holds");
    Check(info.lastNoteTime >= 0 && info.lastNoteTime <= info.length, "the last note outside the music");
    midi::SmfInfo image;
    Check(midi::ParseSmf(info.image, image, error), "the clean image is refused");
    Check(image.length == info.length, "the clean image tells another length");
    Check(image.lastNoteTime == info.lastNoteTime, "the clean image tells another last note");
    midi::SmfSequencer sequencer(info.image);
    sequencer.PlayUntil(INT64_MAX, QuietSynth());
    Check(sequencer.Done(), "the sequencer stops short of the end");
    return 0;
}
