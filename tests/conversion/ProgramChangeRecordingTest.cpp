// A file that changes programs while it plays, recorded on the built-in card
// at its real-time pace: every sound it selects was loaded at Open, so the
// synthesiser never waits for the disk and the recording holds the music
// without a gap, sample for sample as a render with every sample of the
// SoundFont loaded up front has it.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/ConversionFixture.h"
#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SoundFont.h"
#include "support/base/WavFile.h"
#include "platform/media/midi/Testing.h"

namespace {

class ProgramChangeRecordingTest : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // As a user who wants to hear the conversion through a sound server.
        home.SetCardPace("real-time");
    }
};

// The first frame whose sample stands out from silence, or size when none does.
size_t FirstSound(const std::vector<float>& mono) {
    size_t i = 0;
    while (i < mono.size() && std::fabs(mono[i]) < 0.01f) ++i;
    return i;
}

}  // namespace

TEST_F(ProgramChangeRecordingTest, TheMusicIsRecordedWithoutAGapAsEverySampleLoadedUpFrontSoundsIt) {
    const std::string clip = Fixture("programs.mid", midi::fixtures::ProgramChanges());
    RunDialog([&](ConverterDialog& dlg) {
        Open(dlg, clip);
        win::testing::ClickCenter(Item(dlg, IDC_CONVERT));
        ASSERT_TRUE(win::testing::PumpUntil([&] { return dlg.m_bConverting == 1; }, 2000));
        EXPECT_TRUE(WaitReady(dlg, 15000)) << "the end of the music did not end the conversion";
        win::testing::RequestClose(dlg.GetSafeHwnd());
    });
    const WavFile wav = ReadWavFile(home.MusicFolder() + "/programs.wav");
    ASSERT_TRUE(wav.valid) << wav.problem;

    midi::SmfInfo info;
    midi::SmfError error;
    ASSERT_TRUE(midi::ReadSmf(clip, info, error)) << error.text;
    midi::testing::LoadAllSamples(true);
    const std::vector<float> reference = LeftChannel(midi::RenderOffline(info));
    midi::testing::LoadAllSamples(false);
    const std::vector<float> recorded = LeftChannel(wav.samples);
    const size_t from = FirstSound(reference);
    const size_t at = FirstSound(recorded);
    ASSERT_LT(from, reference.size());
    ASSERT_LT(at, recorded.size()) << "the recording is silent";
    ASSERT_GE(recorded.size() - at, reference.size() - from) << "the recording ends before the music";
    // 16-bit samples: a frame within one step of the render is the same
    // sample; a dropout shifts or silences everything after it.
    size_t differing = 0;
    size_t firstDifference = 0;
    for (size_t i = 0; i < reference.size() - from; ++i) {
        if (std::fabs(recorded[at + i] - reference[from + i]) > 1.5f / 32768) {
            if (differing++ == 0) firstDifference = i;
        }
    }
    EXPECT_EQ(differing, 0u) << "from " << double(firstDifference) / 44100 << " s into the music";
}
