// The forms a recording can be kept in besides the card's own (44.1 kHz,
// 16-bit WAV): another rate, 24-bit or 32-bit float WAV, or FLAC. A finished
// recording is converted into one of them afterwards, so the recording itself
// stays the card's exact samples.
#pragma once

#include <string>

namespace media {

enum class SampleForm { Int16, Int24, Float32 };

struct AudioFileFormat {
    int rate = 44100;
    SampleForm samples = SampleForm::Int16;
    bool flac = false;  // FLAC takes Int16 or Int24

    bool IsTheCards() const { return rate == 44100 && samples == SampleForm::Int16 && !flac; }
};

// Writes `wav`, a finished WAV of the card's form, to `out` in `format`
// (resampled where the rate differs). The file at `out` is complete or is not
// touched: it is written beside and renamed into place. False, with the
// reason in `why`, when that cannot be done.
bool ConvertAudioFile(const std::string& wav, const std::string& out, const AudioFileFormat& format, std::string* why);

}  // namespace media
