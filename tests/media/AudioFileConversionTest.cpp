// A finished recording kept in another form: every sample of the card's
// 16-bit WAV arrives unchanged in 24-bit, float and FLAC files, a new rate
// changes the length and nothing else about the header, and a conversion
// that cannot be done leaves no file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/media/AudioFileFormat.h"
#include "support/base/FileBytes.h"
#include "support/base/ScratchFolder.h"
#include "support/base/WavFile.h"
#include "support/clips/TestClips.h"

namespace {

using media::AudioFileFormat;
using media::SampleForm;

// Gives each test a fresh WAV clip in m_source and the samples read back from it in m_recording,
// so expected values come from the source file itself. The samples are interleaved, left then
// right, which is why the tests halve their count to get frames.
class AudioFileConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can index
        // m_recording without checking it again.
        ASSERT_TRUE(clips::WriteWavClip(m_source, 0.5));
        m_recording = ReadWavFile(m_source);
        ASSERT_TRUE(m_recording.valid) << m_recording.problem;
    }

    // The data chunk of `path` as bytes, after a header that must be honest.
    std::string DataOf(const std::string& path, int bits, int rate) {
        const WavHeader header = ReadWavHeader(path);
        // These are EXPECT checks because the ASSERT macros return without a value and cannot
        // stand in a function that returns a string. A mismatch is recorded and the bytes still go
        // back to the caller.
        EXPECT_TRUE(header.SizesMatch()) << path;
        EXPECT_EQ(bits, header.bitsPerSample) << path;
        EXPECT_EQ(rate, header.sampleRate) << path;
        EXPECT_EQ(2, header.channels) << path;
        return ReadBytes(path).substr(header.dataOffset, header.dataSize);
    }

    // m_folder must stay declared before m_source: members are initialized in declaration order,
    // and the path is built from the folder.
    ScratchFolder m_folder{"tonecast-forms"};
    std::string m_source = m_folder.Path() + "/card.wav";
    WavFile m_recording;
};

TEST_F(AudioFileConversionTest, EverySampleArrivesUnchangedInEachWholeForm) {
    std::string why;
    const std::string wav24 = m_folder.Path() + "/24.wav";
    ASSERT_TRUE(media::ConvertAudioFile(m_source, wav24, AudioFileFormat{44100, SampleForm::Int24, false}, &why))
        << why;
    const std::string data24 = DataOf(wav24, 24, 44100);
    ASSERT_EQ(m_recording.samples.size() * 3, data24.size());
    for (std::size_t i = 0; i < m_recording.samples.size(); ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data24.data() + 3 * i);
        // The three little-endian bytes go to the top of a 32-bit word, so that the shift back by
        // 8 copies the sign down. Bytes 00 FF FF make 0xFFFF0000, which becomes -256, the 24-bit
        // form of sample -1.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) << 8 |
                                                     static_cast<std::uint32_t>(bytes[1]) << 16 |
                                                     static_cast<std::uint32_t>(bytes[2]) << 24) >>
                           8;
        ASSERT_EQ(m_recording.samples[i] * 256, value) << "sample " << i;
    }

    const std::string wavFloat = m_folder.Path() + "/float.wav";
    ASSERT_TRUE(media::ConvertAudioFile(m_source, wavFloat, AudioFileFormat{44100, SampleForm::Float32, false}, &why))
        << why;
    const std::string dataFloat = DataOf(wavFloat, 32, 44100);
    ASSERT_EQ(m_recording.samples.size() * 4, dataFloat.size());
    for (std::size_t i = 0; i < m_recording.samples.size(); ++i) {
        float value = 0;
        std::memcpy(&value, dataFloat.data() + 4 * i, sizeof value);
        // Division by a power of two is exact in a float, so plain equality holds: 16384 gives 0.5
        // and -32768 gives -1.
        ASSERT_EQ(m_recording.samples[i] / 32768.0f, value) << "sample " << i;
    }

    // Float32 is left out because FLAC refuses it, as the last test checks. Both rounds write the
    // same path, so the second conversion has to replace the first one's file.
    for (SampleForm samples : {SampleForm::Int16, SampleForm::Int24}) {
        const std::string flac = m_folder.Path() + "/whole.flac";
        ASSERT_TRUE(media::ConvertAudioFile(m_source, flac, AudioFileFormat{44100, samples, true}, &why)) << why;
        EXPECT_EQ("fLaC", ReadBytes(flac).substr(0, 4));
        const std::vector<float> decoded = clips::DecodeLeftChannel(flac);
        ASSERT_EQ(m_recording.samples.size() / 2, decoded.size());
        for (std::size_t i = 0; i < decoded.size(); ++i)
            ASSERT_EQ(m_recording.samples[2 * i] / 32768.0f, decoded[i]) << "frame " << i;
    }
}

TEST_F(AudioFileConversionTest, AnotherRateChangesTheLengthAndKeepsTheHeaderHonest) {
    std::string why;
    const std::string out = m_folder.Path() + "/48k.wav";
    ASSERT_TRUE(media::ConvertAudioFile(m_source, out, AudioFileFormat{48000, SampleForm::Int16, false}, &why)) << why;
    const std::string data = DataOf(out, 16, 48000);
    const double frames = static_cast<double>(data.size()) / 4;
    // Resampling scales the frame count by 48000 / 44100: 22050 frames would become 24000. The
    // tolerance of 64 frames allows for rounding and the resampler's edges.
    const double expected = static_cast<double>(m_recording.samples.size() / 2) * 48000 / 44100;
    EXPECT_NEAR(expected, frames, 64);
}

TEST_F(AudioFileConversionTest, WhatCannotBeDoneLeavesNoFile) {
    std::string why;
    const std::string flac = m_folder.Path() + "/float.flac";
    EXPECT_FALSE(media::ConvertAudioFile(m_source, flac, AudioFileFormat{44100, SampleForm::Float32, true}, &why));
    EXPECT_NE(std::string::npos, why.find("FLAC")) << why;
    const std::string missing = m_folder.Path() + "/no/such/folder/out.wav";
    EXPECT_FALSE(media::ConvertAudioFile(m_source, missing, AudioFileFormat{48000, SampleForm::Int16, false}, &why));
    EXPECT_FALSE(why.empty());
    // Listing the folder, and not just looking for the two output names, also catches a temporary
    // file or a folder made on the way.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ("card.wav", entry.path().filename().string()) << "left behind";
}

}  // namespace
