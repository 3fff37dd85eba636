/*
 * Loads a whole file into memory and walks its RIFF chunks once. The header reader returns what
 * that walk found without judging it, while the sample reader puts the same result through a chain
 * of checks and copies samples only after the last one passes. A failed check leaves valid false
 * and names itself in problem. The comparison functions work on mono floats, such as the
 * LeftChannel overloads make, and allow for recordings that start at different times.
 */
#include "support/base/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The top byte is widened to unsigned before its shift, since a promoted int shifted by 24 would
// reach the sign bit for bytes from 0x80 up.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Index of the first sample beyond 0.01 in either direction. A silent vector gives 0, the same as
// one that is loud from its start.
int FirstSound(const std::vector<float>& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01f) return static_cast<int>(i);
    return 0;
}

// The walk stops at the data chunk, so a format chunk placed after it is not seen and
// formatBeforeData stays false.
WavHeader ParseHeader(const std::vector<unsigned char>& bytes) {
    WavHeader header;
    header.fileSize = bytes.size();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return header;
    header.riff = true;
    header.riffSize = Le32(bytes.data() + 4);
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(bytes.data() + at + 4);
        const unsigned char* body = bytes.data() + at + 8;
        // Set before the data test, so that a data chunk that claims too much is still reported
        // with its size and offset.
        header.chunkOverrun = at + 8 + size > bytes.size();
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            header.haveData = true;
            header.dataSize = size;
            header.dataOffset = at + 8;
            break;
        }
        if (header.chunkOverrun) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            header.channels = Le16(body + 2);
            header.sampleRate = static_cast<int>(Le32(body + 4));
            header.bitsPerSample = Le16(body + 14);
            header.formatBeforeData = true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return header;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

WavHeader ReadWavHeader(const std::string& path) { return ParseHeader(FileBytes(path)); }

WavFile ReadWavFile(const std::string& path, WavReading reading) {
    WavFile wav;
    const std::vector<unsigned char> bytes = FileBytes(path);
    const WavHeader header = ParseHeader(bytes);
    if (!header.riff || bytes.size() < 44) {
        wav.problem = "not a RIFF WAVE file";
        return wav;
    }
    // The RIFF size leaves out its own first 8 bytes, so a 1044-byte file states 1036.
    // HeaderMayLag also takes a smaller figure, but not a larger one.
    const bool sizeAgrees =
        reading == WavReading::HeaderMayLag ? header.riffSize <= bytes.size() - 8 : header.riffSize == bytes.size() - 8;
    if (!sizeAgrees) {
        wav.problem = "the RIFF size does not match the file";
        return wav;
    }
    // This has to come before the copy below, which relies on the data chunk lying wholly inside
    // the bytes read.
    if (header.chunkOverrun) {
        wav.problem = "a chunk runs past the end of the file";
        return wav;
    }
    if (!header.haveData) {
        wav.problem = "no data chunk";
        return wav;
    }
    if (!header.formatBeforeData || header.bitsPerSample != 16) {
        wav.problem = "no 16-bit format before the data";
        return wav;
    }
    wav.channels = header.channels;
    wav.sampleRate = header.sampleRate;
    wav.bitsPerSample = header.bitsPerSample;
    wav.samples.resize(header.dataSize / 2);
    std::memcpy(wav.samples.data(), bytes.data() + header.dataOffset, wav.samples.size() * 2);
    wav.valid = true;
    return wav;
}

// If a first sounds at 100 and b at 340, the base shift is 240, and a maxShift of 5 tries 235 to
// 245. Because best starts at 0, a negative correlation comes back as 0.
double AlignedCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxShift) {
    const int base = FirstSound(b) - FirstSound(a);
    double best = 0;
    for (int d = -maxShift; d <= maxShift; ++d) best = std::max(best, CorrelationOver(a, 0, a.size(), b, base + d));
    return best;
}

std::vector<float> LeftChannel(const std::vector<int16_t>& interleaved) {
    std::vector<float> out;
    for (std::size_t i = 0; i < interleaved.size(); i += 2) out.push_back(interleaved[i] / 32768.0f);
    return out;
}

std::vector<float> LeftChannel(const std::vector<float>& interleaved) {
    std::vector<float> out;
    for (std::size_t i = 0; i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
    return out;
}

// The sum is divided by both energies, so loudness cancels out: a copy at half volume still gives
// 1. Positions outside b count as zero, which lowers the result instead of shortening the
// comparison.
double CorrelationOver(const std::vector<float>& a, std::size_t from, std::size_t count, const std::vector<float>& b,
                       long shift) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = from; i < from + count && i < a.size(); ++i) {
        const long j = static_cast<long>(i) + shift;
        const double x = a[i];
        const double y = j >= 0 && j < static_cast<long>(b.size()) ? b[static_cast<std::size_t>(j)] : 0.0;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}
