#include "platform/media/gst/WavHeaderRepair.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/media/gst/GstSupport.h"

namespace media {
namespace {

std::uint32_t ReadLe32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

void WriteLe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool PatchAt(std::FILE* f, long offset, std::uint32_t value) {
    unsigned char bytes[4];
    WriteLe32(bytes, value);
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

bool RepairWavHeader(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return false;
    bool ok = false;
    unsigned char riff[12];
    std::fseek(f, 0, SEEK_END);
    long fileSize = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (fileSize >= 12 && std::fread(riff, 1, 12, f) == 12 && std::memcmp(riff, "RIFF", 4) == 0 &&
        std::memcmp(riff + 8, "WAVE", 4) == 0) {
        std::uint32_t blockAlign = 1;
        long offset = 12;
        while (offset + 8 <= fileSize) {
            unsigned char chunk[8];
            std::fseek(f, offset, SEEK_SET);
            if (std::fread(chunk, 1, 8, f) != 8) break;
            std::uint32_t size = ReadLe32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char fmt[16];
                if (std::fread(fmt, 1, 16, f) == 16) blockAlign = std::max<std::uint32_t>(1, fmt[12] | (fmt[13] << 8));
            }
            if (std::memcmp(chunk, "data", 4) == 0) {
                auto available = static_cast<std::uint32_t>(fileSize - (offset + 8));
                std::uint32_t truth = available - available % blockAlign;
                bool patched = false;
                if (size != truth) {
                    ok = PatchAt(f, offset + 4, truth);
                    patched = true;
                } else {
                    ok = true;
                }
                auto riffTruth = static_cast<std::uint32_t>(offset + 8 + truth - 8);
                if (ok && ReadLe32(riff + 4) != riffTruth) {
                    ok = PatchAt(f, 4, riffTruth);
                    patched = true;
                }
                if (patched) gst::Log("media: corrected the RIFF sizes of %s\n", path.c_str());
                break;
            }
            offset += 8 + size + (size & 1);
        }
    }
    std::fclose(f);
    return ok;
}

}  // namespace media
