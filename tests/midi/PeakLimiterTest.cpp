/*
 * Tests the limiter first alone, on a synthetic tone, then inside whole renders, where
 * RenderOffline with Limiting::Off supplies the raw signal to compare with. Limited output runs
 * kDelay frames behind the raw signal, so SameAfterDelay shifts one against the other and holds
 * only where the gain is exactly 1. The remaining tests rewind a render stopped in a loud chord,
 * and render the .mid files of a test folder to count samples at the ends of the 16-bit range.
 */
#include "platform/media/midi/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SoundFont.h"

namespace midi {
namespace {

// In frames; offsets into the interleaved vectors need it multiplied by kRenderChannels.
constexpr size_t kDelay = PeakLimiter::kLookAhead;

// from is an index into the interleaved samples, not a frame number as in SameAfterDelay. The
// result is 0 when nothing lies at or after it.
float Peak(const std::vector<float>& samples, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// Whether frames [from, end) of limited are raw's, kDelay frames later, to the bit.
bool SameAfterDelay(const std::vector<float>& raw, const std::vector<float>& limited, size_t fromFrame) {
    const size_t from = fromFrame * kRenderChannels;
    const size_t shift = kDelay * kRenderChannels;
    // limited must be longer by exactly the delay, which proves that the held frames were let out
    // at the end. The second test keeps the unsigned subtraction below from wrapping round.
    if (limited.size() != raw.size() + shift || from > raw.size()) return false;
    return std::memcmp(raw.data() + from, limited.data() + from + shift, (raw.size() - from) * sizeof(float)) == 0;
}

size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRenderRate); }

TEST(PeakLimiter, ALoudBurstIsHeldUnderTheThresholdSmoothlyAndUnityComesBackExactly) {
    // A 441 Hz tone at half scale, 6 dB over full scale for half a second, then half scale again.
    const double loud = 2.0;
    std::vector<float> in(Frames(2.0) * kRenderChannels);
    for (size_t f = 0; f < in.size() / kRenderChannels; ++f) {
        const double t = static_cast<double>(f) / kRenderRate;
        const double level = (t >= 0.5 && t < 1.0) ? loud : 0.5;
        in[f * 2] = static_cast<float>(level * std::sin(2 * M_PI * 441 * t));
        // The right channel is the left one inverted, so the two add up to zero: a limiter that
        // measured their sum would see no peak at all.
        in[f * 2 + 1] = static_cast<float>(-level * std::sin(2 * M_PI * 441 * t));
    }
    in.resize(in.size() + kDelay * kRenderChannels, 0.0f);  // lets the held frames out

    PeakLimiter limiter;
    std::vector<float> out(in.size());
    std::vector<double> gains;
    for (size_t f = 0; f < in.size() / kRenderChannels; ++f) {
        // One frame per call, so that the gain can be read after each: gains[f] is the gain once
        // frame f has gone in.
        limiter.Process(&in[f * 2], &out[f * 2], 1);
        gains.push_back(limiter.Gain());
    }
    std::vector<float> raw(in.begin(), in.end() - kDelay * kRenderChannels);

    EXPECT_LE(Peak(out), PeakLimiter::kThreshold);
    // The burst peaks at 2.0, so the gain has to fall to half the threshold. With a threshold of
    // 1.0 that would be 0.5, and an even ramp over the look-ahead would step by 0.5 / kDelay a
    // frame, which is the bound on biggestStep; the factor 1.0001 leaves room for rounding.
    const double needed = PeakLimiter::kThreshold / loud;
    double biggestStep = 0;
    for (size_t f = 1; f < gains.size(); ++f) biggestStep = std::max(biggestStep, std::fabs(gains[f] - gains[f - 1]));
    EXPECT_LE(biggestStep, (1 - needed) / kDelay * 1.0001) << "no jump in gain: it ramps over the look-ahead";
    EXPECT_GE(*std::min_element(gains.begin(), gains.end()), needed - 1e-3) << "no deeper than the peak needs";

    // Untouched until the look-ahead sees the burst, and again once the
    // release is over (6.3 dB at the release rate, with a margin).
    EXPECT_TRUE(std::all_of(gains.begin(), gains.begin() + Frames(0.5), [](double g) { return g == 1.0; }));
    // Frame f leaves at f + kDelay, so the loop stops kDelay frames early: later frames leave when
    // the burst is already in the look-ahead and the gain may have moved.
    for (size_t f = 0; f < Frames(0.5) - kDelay; ++f) ASSERT_EQ(out[(f + kDelay) * 2], raw[f * 2]) << f;
    // The burst ends at 1.0 s, which leaves the release 0.6 s. Comparing bits needs a gain that
    // arrives at 1.0 itself; one that only crept towards it would fail here and in the next check.
    EXPECT_TRUE(SameAfterDelay(raw, out, Frames(1.6)));
    EXPECT_EQ(limiter.Gain(), 1.0);
}

TEST(PeakLimiter, AQuietFileComesOutBitIdenticalAfterTheDelay) {
    SmfInfo info;
    SmfError error;
    ASSERT_TRUE(ParseSmf(fixtures::CMajorScale(0), info, error)) << error.text;
    std::vector<float> raw = RenderOffline(info, nullptr, Limiting::Off);
    ASSERT_FALSE(raw.empty()) << SoundFontProblem();
    std::vector<float> limited = RenderOffline(info);
    // A precondition: had the raw render reached the threshold, the limiter would have work to do
    // and equal bits could not be expected.
    ASSERT_LT(Peak(raw), PeakLimiter::kThreshold);
    // The stream opens with kDelay frames of silence, since nothing has passed through the
    // look-ahead yet.
    EXPECT_TRUE(
        std::all_of(limited.begin(), limited.begin() + kDelay * kRenderChannels, [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(SameAfterDelay(raw, limited, 0)) << "every frame, the last ones included";
}

// Fifteen channels of saw lead, four notes each at full velocity, for a
// second; two seconds later a soft piano note.
SmfInfo DenseChordThenASoftNote() {
    fixtures::TrackBuilder track;
    for (int channel = 0; channel < 16; ++channel) {
        // Channels count from 0, so 9 is channel 10, the percussion channel of General MIDI, where
        // a program does not choose a melodic sound.
        if (channel != 9) track.Program(0, channel, 81);
    }
    const int keys[] = {48, 55, 60, 64};
    for (int channel = 0; channel < 16; ++channel) {
        if (channel == 9) continue;
        for (int key : keys) track.NoteOn(0, channel, key, 127);
    }
    // 960 ticks at 480 a quarter and the default 120 bpm make one second. Only the first note-off
    // carries it and the others follow with delta 0, so all 60 notes end on the same tick.
    uint32_t delta = 960;
    for (int channel = 0; channel < 16; ++channel) {
        if (channel == 9) continue;
        for (int key : keys) {
            track.NoteOff(delta, channel, key);
            delta = 0;
        }
    }
    // 1920 ticks are two seconds: the soft note starts at 3.0 s and ends at 3.5 s.
    track.Program(0, 0, 0).NoteOn(1920, 0, 72, 40).NoteOff(480, 0, 72);
    SmfInfo info;
    SmfError error;
    EXPECT_TRUE(ParseSmf(fixtures::Smf(0, 480, {track.Build()}), info, error)) << error.text;
    return info;
}

TEST(PeakLimiter, ADenseChordIsLimitedAndTheQuietNoteAfterItIsUntouched) {
    const SmfInfo info = DenseChordThenASoftNote();

    std::vector<float> raw = RenderOffline(info, nullptr, Limiting::Off);
    ASSERT_FALSE(raw.empty()) << SoundFontProblem();
    // Without this the test could pass on a chord that gave the limiter nothing to do.
    ASSERT_GT(Peak(raw), 1.0f) << "the chord clips without the limiter";
    std::vector<float> limited = RenderOffline(info);
    EXPECT_LE(Peak(limited), PeakLimiter::kThreshold);
    ASSERT_GT(Peak(raw, Frames(3.0) * kRenderChannels), 0.001f) << "the soft note sounds";
    // Starting at 2.9 s leaves the gain 1.9 s to recover from the chord and takes in the soft
    // note's onset at 3.0 s.
    EXPECT_TRUE(SameAfterDelay(raw, limited, Frames(2.9))) << "the gain is back at exactly 1";
}

TEST(PeakLimiter, AConversionStoppedInALoudPassageLeavesNoTraceOnTheNext) {
    // The limiter works hardest in the chord: stopped there, the render is
    // rewound for the next conversion, which must start at unity gain again.
    const SmfInfo info = DenseChordThenASoftNote();
    const std::vector<float> first = RenderOffline(info);
    ASSERT_FALSE(first.empty()) << SoundFontProblem();
    std::string error;
    auto render = MidiRender::Create(info, error);
    ASSERT_TRUE(render) << error;
    std::vector<float> block(Frames(0.5) * kRenderChannels);
    // Render hands out whole steps of kRenderStep frames, so the half second is rounded down; with
    // a step of 64, for instance, a request for 1000 frames would give 960. The stop falls in the
    // middle of the one-second chord.
    ASSERT_EQ(render->Render(block.data(), Frames(0.5)), Frames(0.5) / kRenderStep * kRenderStep);
    ASSERT_TRUE(render->Rewind(error)) << error;
    std::vector<float> again;
    block.resize(4096 * kRenderChannels);
    while (size_t frames = render->Render(block.data(), 4096))
        again.insert(again.end(), block.begin(), block.begin() + frames * kRenderChannels);
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(float)), 0)
        << "the second pass differs from the first";
}

// The public suite, each file on its own so that they render side by side.
class PublicSuiteLevels : public ::testing::TestWithParam<std::string> {};

TEST_P(PublicSuiteLevels, NoSampleClipsIn16Bits) {
    SmfInfo info;
    SmfError error;
    // A file that the reader refuses is skipped, not failed: this test judges levels only.
    if (!ReadSmf(GetParam(), info, error)) GTEST_SKIP() << "refused: " << error.text;
    // The GS, XG and GM2 sound lists take over a minute each to render here;
    // bench_midi_render prints their figures.
    if (info.length > 6 * 60 * kUnitsPerSecond) GTEST_SKIP() << "too long for a unit test";
    std::string problem;
    std::vector<float> samples = RenderOffline(info, &problem);
    // Checked before the count, because a render that failed with no samples would show no
    // clipping and pass.
    ASSERT_TRUE(problem.empty()) << problem;
    size_t clipped = 0;
    for (float s : samples) {
        // Full scale 1.0 becomes 32768, one more than 16 bits can hold. Reaching either end value
        // already counts as clipped, so on the positive side the count starts at 32766.5 / 32768,
        // about 0.99995.
        const long value = std::lround(double{s} * 32768);
        if (value >= 32767 || value <= -32768) ++clipped;
    }
    EXPECT_EQ(clipped, 0u) << "peak " << Peak(samples);
}

std::vector<std::string> SuiteFiles() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TONECAST_TESTDATA_DIR) + "/test-midi-files")) {
        if (entry.path().extension() == ".mid") files.push_back(entry.path().string());
    }
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Files, PublicSuiteLevels, ::testing::ValuesIn(SuiteFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = std::filesystem::path(param.param).stem().string();
                             for (char& c : name) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names and wants each to be unique, so file stems must still
                                 // differ after the replacement: "a-b" and "a_b" would collide.
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace midi
