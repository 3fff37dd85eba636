// Reads a RIFF WAVE file as a test sees it: what its header says, whether
// that header is honest (the sizes agree with the file), its format, and its
// 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The header as written, not judged: a test of the writer compares these
// with the file itself.
struct WavHeader {
    bool riff = false;  // "RIFF" and "WAVE" where they belong
    std::uint32_t riffSize = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool formatBeforeData = false;
    bool haveData = false;
    std::uint32_t dataSize = 0;
    std::size_t dataOffset = 0;
    bool chunkOverrun = false;  // a chunk up to the data claims more than the file holds
    std::size_t fileSize = 0;

    // RIFF size and data chunk both end where the file ends.
    bool SizesMatch() const {
        return riff && haveData && riffSize == fileSize - 8 && dataOffset + dataSize == fileSize;
    }
    double DataSeconds() const {
        const int frameBytes = channels * bitsPerSample / 8;
        return frameBytes > 0 && sampleRate > 0 ? double(dataSize) / frameBytes / sampleRate : 0;
    }
};
WavHeader ReadWavHeader(const std::string& path);

struct WavFile {
    bool valid = false;
    std::string problem;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved
    double Seconds() const {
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
// The correlation of a[from, from + count) with b shifted by `shift` samples
// (b[i + shift] against a[i]); 0 where either side is silent.
double CorrelationOver(const std::vector<float>& a, std::size_t from, std::size_t count, const std::vector<float>& b,
                       long shift);
// Left channel of interleaved stereo, scaled to -1..1.
std::vector<float> LeftChannel(const std::vector<int16_t>& interleaved);
std::vector<float> LeftChannel(const std::vector<float>& interleaved);
