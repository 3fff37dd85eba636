// Any bytes given to the reader are refused with an error, or read with a
// length a WAV file can hold and a clean image that reads back the same.
#include <cstdio>
#include <cstdlib>

#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfReader.h"

namespace {

void Check(bool held, const char* what) {
    if (held) return;
    std::fprintf(stderr, "fuzz_smf_reader: %s\n", what);
    std::abort();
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
    return 0;
}
