// A writer that never saw its end of stream leaves the sizes it wrote first;
// the repair makes them tell the truth and touches nothing that already does.
#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/media/gst/WavHeaderRepair.h"

namespace {

std::string Le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// 44100 Hz stereo 16-bit, with the given sizes in the header and `frames`
// frames (plus `strayBytes`) of data; `between` goes between the format and
// the data chunks.
std::string Wav(std::uint32_t riffSize, std::uint32_t dataSize, std::size_t frames, std::size_t strayBytes = 0,
                const std::string& between = "") {
    std::string fmt = Le32(16) + std::string("\x01\x00\x02\x00", 4) + Le32(44100) + Le32(44100 * 4) +
                      std::string("\x04\x00\x10\x00", 4);
    return "RIFF" + Le32(riffSize) + "WAVE" + "fmt " + fmt + between + "data" + Le32(dataSize) +
           std::string(frames * 4 + strayBytes, '\x11');
}

// A chunk of odd size is followed by a pad byte that its size leaves out.
const std::string kOddChunk = "LIST" + Le32(3) + std::string("abc\0", 4);

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WavHeaderRepair, SizesComeToAgreeWithTheFile) {
    gchar* dir = g_dir_make_tmp("tonecast-wav-XXXXXX", nullptr);
    std::string path = std::string(dir) + "/x.wav";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"placeholders", Wav(0, 0, 100)},
        {"all ones", Wav(0xFFFFFFFF, 0xFFFFFFFF, 100)},
        {"already true", Wav(36 + 400, 400, 100)},
        {"only the RIFF size wrong", Wav(36, 400, 100)},
        {"only the data size wrong", Wav(36 + 400, 396, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary) << c.bytes; }
        ASSERT_TRUE(media::RepairWavHeader(path));
        std::string fixed = ReadAll(path);
        EXPECT_EQ(fixed, Wav(36 + 400, 400, 100));
    }
    // The data chunk found past a chunk of odd size, its pad byte skipped.
    { std::ofstream(path, std::ios::binary) << Wav(0, 0, 100, 0, kOddChunk); }
    ASSERT_TRUE(media::RepairWavHeader(path));
    EXPECT_EQ(ReadAll(path), Wav(36 + 12 + 400, 400, 100, 0, kOddChunk));
    // Bytes after the last whole frame (a writer killed mid-buffer) stay in
    // the file and out of the header.
    { std::ofstream(path, std::ios::binary) << Wav(0, 0, 100, 3); }
    ASSERT_TRUE(media::RepairWavHeader(path));
    EXPECT_EQ(ReadAll(path), Wav(36 + 400, 400, 100, 3));
    { std::ofstream(path, std::ios::binary) << "not a wave file at all"; }
    EXPECT_FALSE(media::RepairWavHeader(path));
    EXPECT_FALSE(media::RepairWavHeader(std::string(dir) + "/missing.wav"));
    g_remove(path.c_str());
    g_rmdir(dir);
    g_free(dir);
}

TEST(WavHeaderRepair, AFileBeyondFourGigabytesIsDescribedUpToTheLargestWholeFrameThatFits) {
    gchar* dir = g_dir_make_tmp("tonecast-wav-XXXXXX", nullptr);
    std::string path = std::string(dir) + "/big.wav";
    // Sparse: the length is there without the disk space.
    for (std::uint64_t length :
         {(std::uint64_t{1} << 32) + 8, (std::uint64_t{1} << 32) + 4096, std::uint64_t{5} << 30}) {
        SCOPED_TRACE(length);
        { std::ofstream(path, std::ios::binary) << Wav(0, 0, 0); }
        ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(length)));
        ASSERT_TRUE(media::RepairWavHeader(path));
        std::ifstream in(path, std::ios::binary);
        unsigned char header[44];
        in.read(reinterpret_cast<char*>(header), 44);
        const auto le32 = [&](int at) {
            return std::uint32_t{header[at]} | std::uint32_t{header[at + 1]} << 8 |
                   std::uint32_t{header[at + 2]} << 16 | std::uint32_t{header[at + 3]} << 24;
        };
        // The largest RIFF size, less what no whole frame fills.
        EXPECT_EQ(0xFFFFFFFFu - 3, le32(4));
        EXPECT_EQ(le32(4) - 36, le32(40));
        EXPECT_EQ(0u, le32(40) % 4);
        EXPECT_EQ(length, std::filesystem::file_size(path)) << "nothing is cut off the file";
    }
    g_remove(path.c_str());
    g_rmdir(dir);
    g_free(dir);
}

}  // namespace
