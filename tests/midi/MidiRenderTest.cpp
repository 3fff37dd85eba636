#include "platform/media/midi/MidiRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/PeakLimiter.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/media/midi/Synth.h"
#include "platform/media/midi/Testing.h"

namespace midi {
namespace {

SmfInfo Parse(const fixtures::Bytes& bytes) {
    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ParseSmf(bytes, info, error)) << error.text;
    return info;
}

// RMS of both channels over [from, to) seconds.
double Rms(const std::vector<float>& samples, double from, double to) {
    size_t begin = static_cast<size_t>(from * kRenderRate) * kRenderChannels;
    size_t end = std::min(samples.size(), static_cast<size_t>(to * kRenderRate) * kRenderChannels);
    if (begin >= end) return 0;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double{samples[i]} * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double Seconds(const std::vector<float>& samples) {
    return static_cast<double>(samples.size() / kRenderChannels) / kRenderRate;
}

class MidiRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_scale = Parse(fixtures::CMajorScale(0));
        s_scaleRender = RenderOffline(s_scale);
    }
    static SmfInfo s_scale;
    static std::vector<float> s_scaleRender;
};
SmfInfo MidiRenderTest::s_scale;
std::vector<float> MidiRenderTest::s_scaleRender;

TEST_F(MidiRenderTest, ScaleSoundsEightNotesOnTheBeats) {
    ASSERT_FALSE(s_scaleRender.empty()) << SoundFontProblem();
    // It lasts the music and the release of the last note, but not the whole cap.
    EXPECT_GE(Seconds(s_scaleRender), 4.0);
    EXPECT_LT(Seconds(s_scaleRender), 4.0 + kMaxTail / double{kUnitsPerSecond});

    // The onset: where the level in 5 ms windows first reaches a third of the
    // note's peak and twice the level of the previous note's release tail.
    // Timed on the synthesiser's own clock: the limiter's look-ahead delays
    // the whole stream by a fixed amount.
    const std::vector<float> music(s_scaleRender.begin() + PeakLimiter::kLookAhead * kRenderChannels,
                                   s_scaleRender.end());
    const double window = 0.005;
    for (int beat = 0; beat < 8; ++beat) {
        SCOPED_TRACE(beat);
        const double t = beat * 0.5;
        double peak = 0;
        for (double w = t; w < t + 0.2; w += 0.001) peak = std::max(peak, Rms(music, w, w + window));
        EXPECT_GT(peak, 0.01) << "the note sounds";
        const double from = std::max(0.0, t - 0.06);
        const double tail = from >= window ? Rms(music, from - window, from) : 0;
        double onset = -1;
        for (double w = from; w < t + 0.06 && onset < 0; w += 0.001) {
            double level = Rms(music, w, w + window);
            if (level >= peak / 3 && level >= 2 * tail) onset = w;
        }
        EXPECT_NEAR(onset, t, 0.010);
    }
}

TEST_F(MidiRenderTest, OfflineRenderIsBitIdenticalAndBlockSizeDoesNotMatter) {
    ASSERT_FALSE(s_scaleRender.empty()) << SoundFontProblem();
    std::vector<float> again = RenderOffline(s_scale);
    ASSERT_EQ(again.size(), s_scaleRender.size());
    EXPECT_EQ(std::memcmp(again.data(), s_scaleRender.data(), again.size() * sizeof(float)), 0);

    // Live-stream style: odd block sizes, then a rewind that starts it over.
    std::string error;
    auto render = MidiRender::Create(s_scale, error);
    ASSERT_TRUE(render) << error;
    std::vector<float> block(1000 * kRenderChannels);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<float> live;
        while (size_t frames = render->Render(block.data(), pass == 0 ? 1000 : 333)) {
            live.insert(live.end(), block.begin(), block.begin() + frames * kRenderChannels);
        }
        EXPECT_TRUE(render->Ended());
        ASSERT_EQ(live.size(), s_scaleRender.size());
        EXPECT_EQ(std::memcmp(live.data(), s_scaleRender.data(), live.size() * sizeof(float)), 0);
        // Rewinding in the middle of the second pass works as well as at the end.
        ASSERT_TRUE(render->Rewind(error)) << error;
    }
}

TEST_F(MidiRenderTest, ARewindThatNothingPlaysAfterBuildsNoSynthesiser) {
    std::string error;
    auto render = MidiRender::Create(s_scale, error);
    ASSERT_TRUE(render) << error;
    std::vector<float> block(4096 * kRenderChannels);
    const long made = SynthesisersMade();
    // Rewound before anything was handed out, at the end, and again.
    ASSERT_TRUE(render->Rewind(error)) << error;
    while (render->Render(block.data(), 4096) > 0) {}
    ASSERT_TRUE(render->Rewind(error)) << error;
    ASSERT_TRUE(render->Rewind(error)) << error;
    EXPECT_EQ(SynthesisersMade(), made);
    EXPECT_FALSE(render->Ended());
    EXPECT_EQ(render->FramesRendered(), 0);
    // Asked for frames, it builds one, and plays from the start.
    ASSERT_EQ(render->Render(block.data(), 4096), 4096u);
    EXPECT_EQ(SynthesisersMade(), made + 1);
    EXPECT_EQ(std::memcmp(block.data(), s_scaleRender.data(), block.size() * sizeof(float)), 0);
}

TEST(MidiRender, AFileThatSpeedsUpPlaysToItsLastNote) {
    std::vector<float> samples = RenderOffline(Parse(fixtures::SpeedUp()));
    ASSERT_FALSE(samples.empty()) << SoundFontProblem();
    // The last note starts at 11.76 s; a length taken from the last tempo alone would end at 10.29 s.
    EXPECT_GT(Rms(samples, 11.8, 12.1), 0.005);
    EXPECT_GE(Seconds(samples), fixtures::kSpeedUpSeconds);
}

TEST(MidiRender, ARestBeforeTheLastNoteIsPlayedAndSoIsTheNote) {
    // A half-second note, two seconds of rest, then a half-second note: 3 s.
    fixtures::TrackBuilder track;
    track.NoteOn(0, 0, 72, 100).NoteOff(480, 0, 72).NoteOn(1920, 0, 60, 100).NoteOff(480, 0, 60);
    SmfInfo info = Parse(fixtures::Smf(0, 480, {track.Build()}));
    EXPECT_EQ(info.length, 3 * kUnitsPerSecond);
    EXPECT_EQ(info.lastNoteTime, 3 * kUnitsPerSecond);
    std::vector<float> samples = RenderOffline(info);
    ASSERT_FALSE(samples.empty()) << SoundFontProblem();
    EXPECT_LT(Rms(samples, 1.5, 2.45), 0.001) << "the rest is silent";
    EXPECT_GT(Rms(samples, 2.5, 2.95), 0.005) << "the last note sounds";
    EXPECT_GE(Seconds(samples), 3.0);
}

TEST(MidiRender, ANoteThatIsNeverReleasedEndsAtTheCap) {
    // An organ held with no note-off: the stream must end anyway.
    fixtures::TrackBuilder track;
    track.Program(0, 0, 19).NoteOn(0, 0, 60, 100);
    SmfInfo info = Parse(fixtures::Smf(0, 480, {track.Build(480)}));
    std::vector<float> samples = RenderOffline(info);
    ASSERT_FALSE(samples.empty()) << SoundFontProblem();
    EXPECT_NEAR(Seconds(samples), kMaxTail / double{kUnitsPerSecond}, 0.01);
    EXPECT_GT(Rms(samples, 3.5, 3.9), 0.005);
}

TEST(MidiRender, AMissingSoundFontIsAnErrorNotSilence) {
    testing::OverrideSoundFontPath("/nonexistent/General-MIDI.sf2");
    std::string error;
    auto render = MidiRender::Create(Parse(fixtures::CMajorScale(0)), error);
    std::string problem = SoundFontProblem();
    testing::OverrideSoundFontPath("");
    EXPECT_FALSE(render);
    EXPECT_NE(error.find("/nonexistent/General-MIDI.sf2"), std::string::npos) << error;
    EXPECT_EQ(error, problem);
    EXPECT_EQ(SoundFontProblem(), "");
}

}  // namespace
}  // namespace midi
