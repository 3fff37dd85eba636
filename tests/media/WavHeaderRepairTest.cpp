// A writer that never saw its end of stream leaves the sizes it wrote first;
// the repair makes them tell the truth and touches nothing that already does.
#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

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
// frames (plus `strayBytes`) of data.
std::string Wav(std::uint32_t riffSize, std::uint32_t dataSize, std::size_t frames, std::size_t strayBytes = 0) {
    std::string fmt = Le32(16) + std::string("\x01\x00\x02\x00", 4) + Le32(44100) + Le32(44100 * 4) +
                      std::string("\x04\x00\x10\x00", 4);
    return "RIFF" + Le32(riffSize) + "WAVE" + "fmt " + fmt + "data" + Le32(dataSize) +
           std::string(frames * 4 + strayBytes, '\x11');
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary) << c.bytes; }
        ASSERT_TRUE(media::RepairWavHeader(path));
        std::string fixed = ReadAll(path);
        EXPECT_EQ(fixed, Wav(36 + 400, 400, 100));
    }
    { std::ofstream(path, std::ios::binary) << "not a wave file at all"; }
    EXPECT_FALSE(media::RepairWavHeader(path));
    EXPECT_FALSE(media::RepairWavHeader(std::string(dir) + "/missing.wav"));
    g_remove(path.c_str());
    g_rmdir(dir);
    g_free(dir);
}

}  // namespace
