/*
 * Walks a WAVE file's chunks to the data chunk, works out from the file's length how many whole
 * frames follow, and rewrites the data and RIFF sizes in place when either differs. The functions
 * that take a path end up in CorrectWavSizesOf, which does the work on an open descriptor. Reads
 * and writes carry their own offsets, so the descriptor's file position is neither used nor moved.
 */
#include "platform/media/gst/WavHeaderRepair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"
#include "platform/system/RegularFile.h"

namespace media {
namespace {

constexpr std::uint64_t kLargestRiffSize = 0xFFFFFFFFu;

std::uint32_t ReadLe32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

bool PatchAt(int fd, std::uint64_t offset, std::uint32_t value) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return pwrite(fd, bytes, 4, static_cast<off_t>(offset)) == 4;
}

bool ReadAt(int fd, std::uint64_t offset, unsigned char* out, std::size_t n) {
    // A short read counts as a failure, so callers never look at a partly filled buffer.
    return pread(fd, out, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
}

// Owns the descriptor; a copy would close it twice.
class FileDescriptor {
public:
    explicit FileDescriptor(const std::string& path) : m_fd(sys::OpenRegularFile(path.c_str(), O_RDWR)) {}
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Where the data chunk's size field lies, and the frame size the format
// chunk before it gives.
struct DataChunk {
    std::uint64_t sizeField = 0;
    std::uint32_t declaredSize = 0;
    std::uint32_t blockAlign = 1;
};

bool FindDataChunk(int fd, std::uint64_t fileSize, DataChunk& found) {
    unsigned char riff[12];
    if (fileSize < 12 || !ReadAt(fd, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    std::uint64_t offset = 12;
    while (offset + 8 <= fileSize) {
        unsigned char chunk[8];
        if (!ReadAt(fd, offset, chunk, 8)) return false;
        const std::uint32_t size = ReadLe32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            // A block align of 0 becomes 1, since it later serves as a divisor.
            if (ReadAt(fd, offset + 8, fmt, 16)) found.blockAlign = std::max(1u, unsigned(fmt[12] | (fmt[13] << 8)));
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            found.sizeField = offset + 4;
            found.declaredSize = size;
            return true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14. The 64-bit
        // sum cannot wrap, even for a size of 0xFFFFFFFF.
        offset += 8 + std::uint64_t{size} + (size & 1);
    }
    return false;
}

}  // namespace

std::uint64_t LargestWavData(std::uint64_t dataOffset, std::uint32_t blockAlign) {
    if (dataOffset - 8 > kLargestRiffSize) return 0;
    // With data at 44 and frames of 4 bytes, room is 4294967295 - 36 = 4294967259, rounded down to
    // 4294967256.
    const std::uint64_t room = kLargestRiffSize - (dataOffset - 8);
    const std::uint32_t align = std::max(1u, blockAlign);
    return room - room % align;
}

WavSizes CorrectWavSizes(const std::string& path, bool durableFirst) {
    FileDescriptor file(path);
    if (file.get() < 0) return WavSizes::NotWav;
    return CorrectWavSizesOf(file.get(), durableFirst);
}

WavSizes CorrectWavSizesOf(int fd, bool durableFirst) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return WavSizes::NotWav;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    DataChunk data;
    if (!FindDataChunk(fd, fileSize, data)) return WavSizes::NotWav;

    const std::uint64_t dataOffset = data.sizeField + 4;
    // Cannot wrap: the data chunk was accepted only with its 8 header bytes inside the file.
    const std::uint64_t available = fileSize - dataOffset;
    // For 1047 bytes with data at 44 and 4-byte frames, 1003 bytes are available, 1000 count, and
    // the RIFF size becomes 36 + 1000 = 1036.
    std::uint64_t truth = available - available % data.blockAlign;
    truth = std::min(truth, LargestWavData(dataOffset, data.blockAlign));
    const auto dataSize = static_cast<std::uint32_t>(truth);
    const auto riffSize = static_cast<std::uint32_t>(dataOffset - 8 + truth);

    unsigned char riff[4];
    if (!ReadAt(fd, 4, riff, 4)) return WavSizes::Failed;
    if (data.declaredSize == dataSize && ReadLe32(riff) == riffSize) return WavSizes::AlreadyTrue;
    if (durableFirst && fdatasync(fd) != 0) return WavSizes::Failed;
    // If the second write fails the first one stays; a later call still sees the RIFF size differ
    // and writes both again.
    if (!PatchAt(fd, data.sizeField, dataSize) || !PatchAt(fd, 4, riffSize)) return WavSizes::Failed;
    return WavSizes::Corrected;
}

bool RepairWavHeader(const std::string& path) {
    const WavSizes result = CorrectWavSizes(path);
    if (result == WavSizes::Corrected) sys::DebugLogF("media", "corrected the RIFF sizes of %s", path.c_str());
    return result == WavSizes::AlreadyTrue || result == WavSizes::Corrected;
}

}  // namespace media
