#include "platform/media/midi/SmfSequencer.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/ParsedSoundFont.h"
#include "platform/media/midi/SmfReader.h"

namespace midi {
namespace {

fixtures::Bytes VolumeChange(uint32_t delta, int channel, int value) {
    fixtures::Bytes event;
    fixtures::PutVlq(event, delta);
    event.insert(event.end(), {static_cast<uint8_t>(0xB0 | channel), 7, static_cast<uint8_t>(value)});
    return event;
}

// A synthesiser with no SoundFont: what the sequencer sends shows in its
// channels' controllers and pitch wheels, frame by frame.
class SmfSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_synth = NewSynth(true, m_settings, error);
        ASSERT_NE(m_synth, nullptr) << error;
    }
    void TearDown() override {
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
    }

    std::vector<uint8_t> Image(int format, const std::vector<fixtures::Bytes>& tracks) {
        SmfInfo info;
        SmfError error;
        EXPECT_TRUE(ParseSmf(fixtures::Smf(format, 480, tracks), info, error)) << error.text;
        return info.image;
    }
    int Volume(int channel) {
        int value = -1;
        fluid_synth_get_cc(m_synth, channel, 7, &value);
        return value;
    }

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
};

TEST_F(SmfSequencerTest, EachEventGoesOutAtTheFirstFrameAtOrAfterItsTimeWhicheverTrackSetsTheTempo) {
    // The tempo doubles at 0.5 s in the first track; the second track's
    // volume changes fall at 0.25 s (frame 11025) and 0.625 s (frame 27562.5).
    fixtures::TrackBuilder tempo;
    tempo.Tempo(0, 500'000).Tempo(480, 250'000);
    fixtures::TrackBuilder volumes;
    volumes.Raw(VolumeChange(0, 0, 10)).Raw(VolumeChange(240, 0, 20)).Raw(VolumeChange(480, 0, 30));
    const std::vector<uint8_t> image = Image(1, {tempo.Build(), volumes.Build()});
    SmfSequencer sequencer(image);
    const struct {
        int64_t frame;
        int volume;
    } steps[] = {{0, 10}, {11024, 10}, {11025, 20}, {27562, 20}, {27563, 30}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.frame);
        sequencer.PlayUntil(step.frame, m_synth);
        EXPECT_EQ(Volume(0), step.volume);
    }
    EXPECT_TRUE(sequencer.Done());
}

TEST_F(SmfSequencerTest, AtOneTickTheEarlierTrackGoesFirstAndEveryKindOfMessageArrives) {
    fixtures::TrackBuilder first, second;
    first.Raw(VolumeChange(100, 1, 40));
    // Pitch bend 0x2000 + 0x123: LSB first, as the file has it.
    second.Raw(VolumeChange(100, 1, 90)).Raw({0x00, 0xE2, 0x23, 0x42});
    const std::vector<uint8_t> image = Image(1, {first.Build(), second.Build()});
    SmfSequencer sequencer(image);
    sequencer.PlayUntil(0, m_synth);
    EXPECT_EQ(Volume(1), 100) << "nothing before its time (100 is the power-on volume)";
    sequencer.PlayUntil(44100, m_synth);
    EXPECT_EQ(Volume(1), 90);
    int bend = 0;
    fluid_synth_get_pitch_bend(m_synth, 2, &bend);
    EXPECT_EQ(bend, 0x2123);
}

TEST_F(SmfSequencerTest, NothingAfterTheEndOfTrackIsPlayed) {
    fixtures::TrackBuilder track;
    track.Raw(VolumeChange(0, 0, 50));
    fixtures::Bytes chunk = track.Build(480);
    // Bytes the reader keeps out of the image are never reached; an image
    // cut short ends its track rather than reading past it.
    std::vector<uint8_t> image = Image(0, {chunk});
    image.resize(image.size() - 2);
    SmfSequencer sequencer(image);
    sequencer.PlayUntil(1'000'000, m_synth);
    EXPECT_EQ(Volume(0), 50);
    EXPECT_TRUE(sequencer.Done());
}

}  // namespace
}  // namespace midi
