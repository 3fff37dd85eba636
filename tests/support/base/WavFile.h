// Reads a RIFF WAVE file as a test sees it: whether its header is honest
// (the sizes agree with the file), its format, and its 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavFile {
    bool valid = false;
    std::string problem;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved
    double seconds() const
    {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0;
    }
};

enum class WavReading {
    Exact,         // the sizes match the file
    HeaderMayLag,  // the sizes may cover less than the file (a killed writer)
};
WavFile ReadWavFile(const std::string& path, WavReading reading = WavReading::Exact);

// The best correlation of b against a (both mono), over shifts of b within
// +-maxShift frames around the shift that lines up their first sounds.
double AlignedCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxShift);
// Left channel of interleaved stereo, scaled to -1..1.
std::vector<float> LeftChannel(const std::vector<int16_t>& interleaved);
std::vector<float> LeftChannel(const std::vector<float>& interleaved);
