// The card's arithmetic and its playback buffering, without GStreamer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/CardClock.h"
#include "platform/audio/PlaybackStream.h"
#include "platform/audio/SampleFormat.h"
#include "platform/audio/SoundCard.h"

namespace {

using audio::PlaybackStream;
// Times given to Write and MixInto are in nanoseconds, so this is one millisecond.
constexpr std::int64_t kMs = 1'000'000;

// The loop variable is an int because a 16-bit one could not go past 32767 to end the loop.
TEST(SampleFormat, EveryS16SampleSurvivesTheTripThroughF32) {
    for (int s = -32768; s <= 32767; ++s) {
        // Dividing a 16-bit value by a power of two is exact in a float, so a mismatch can only
        // come from the conversion back.
        const float asF32 = static_cast<float>(s) / 32768.0f;  // audioconvert's scale
        ASSERT_EQ(audio::MixToS16(audio::F32ToMix(asF32)), s);
    }
}

TEST(SampleFormat, TheMixRoundsAndClipsOnce) {
    struct Case {
        float mix;
        std::int16_t s16;
    };
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. A NaN must come
    // out as silence.
    const Case cases[] = {{40000.0f, 32767},
                          {-40000.0f, -32768},
                          {32767.4f, 32767},
                          {-32768.0f, -32768},
                          {0.5f, 0},
                          {1.5f, 2},
                          {-2.5f, -2},
                          {100.49f, 100},
                          {audio::F32ToMix(2.0f), 32767},
                          {audio::F32ToMix(std::nanf("")), 0}};
    for (const Case& c : cases) EXPECT_EQ(audio::MixToS16(c.mix), c.s16) << c.mix;
}

// Samples are interleaved stereo, two floats a frame. Write is given the count of floats, while
// MixInto takes and returns frames.
std::vector<float> Frames(std::size_t frames, float value) { return std::vector<float>(frames * 2, value); }

TEST(PlaybackStream, SoundsOnlyOnceItsLatencyHasPassed) {
    PlaybackStream stream;
    const auto samples = Frames(1000, 7.0f);
    stream.Write(samples.data(), samples.size(), 0);

    std::vector<float> mix(audio::kFramesPerPeriod * 2, 0.0f);
    // One millisecond short of the latency the stream returns 0 frames and leaves the mix as it
    // was.
    EXPECT_EQ(stream.MixInto(mix.data(), audio::kFramesPerPeriod, PlaybackStream::kLatencyNs - kMs), 0u);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(stream.MixInto(mix.data(), audio::kFramesPerPeriod, PlaybackStream::kLatencyNs), 441u);
    EXPECT_EQ(mix[0], 7.0f);
    EXPECT_EQ(mix.back(), 7.0f);
}

TEST(PlaybackStream, StreamsAddUpAndARunDryStreamWaitsAgain) {
    PlaybackStream a, b;
    // One period takes 441 of these 541 frames, which leaves 100 for the second call.
    const auto loud = Frames(441 + 100, 30000.0f);
    a.Write(loud.data(), loud.size(), 0);
    b.Write(loud.data(), loud.size(), 0);
    const std::int64_t t = PlaybackStream::kLatencyNs;

    std::vector<float> mix(audio::kFramesPerPeriod * 2, 0.0f);
    a.MixInto(mix.data(), audio::kFramesPerPeriod, t);
    b.MixInto(mix.data(), audio::kFramesPerPeriod, t);
    // Each stream adds to what the mix holds: 30000 + 30000 = 60000, cut to 32767 only in the
    // conversion.
    EXPECT_EQ(audio::MixToS16(mix[0]), 32767);  // the sum clips

    // 100 frames left: the rest of the period is silence, then the stream
    // is dry; new samples wait out the latency again.
    std::fill(mix.begin(), mix.end(), 0.0f);
    EXPECT_EQ(a.MixInto(mix.data(), audio::kFramesPerPeriod, t + 10 * kMs), 100u);
    // Index 199 is the right sample of frame 99, the last one left; 200 begins the silence.
    EXPECT_EQ(mix[199], 30000.0f);
    EXPECT_EQ(mix[200], 0.0f);
    const auto later = Frames(441, 1.0f);
    a.Write(later.data(), later.size(), t + 20 * kMs);
    EXPECT_EQ(a.MixInto(mix.data(), audio::kFramesPerPeriod, t + 30 * kMs), 0u);
    EXPECT_EQ(a.MixInto(mix.data(), audio::kFramesPerPeriod, t + 20 * kMs + PlaybackStream::kLatencyNs), 441u);
}

TEST(PlaybackStream, ClearDropsWhatWasNotPlayed) {
    PlaybackStream stream;
    const auto samples = Frames(441, 5.0f);
    stream.Write(samples.data(), samples.size(), 0);
    stream.Clear();
    // With a zero timeout this is true only if nothing is waiting, so Clear must also satisfy a
    // waiting writer.
    EXPECT_TRUE(stream.WaitUntilPlayed(std::chrono::milliseconds(0)));
    std::vector<float> mix(audio::kFramesPerPeriod * 2, 0.0f);
    EXPECT_EQ(stream.MixInto(mix.data(), audio::kFramesPerPeriod, PlaybackStream::kLatencyNs), 0u);
}

TEST(PlaybackStream, RunningFreeThePlayerAndTheCardHandOverWholeBlocksAndEachIsWokenOnceABlock) {
    int pokes = 0;
    PlaybackStream stream(audio::CardPace::FreeRunning, [&] { ++pokes; });
    stream.SetPlayingQuery([] { return true; });
    constexpr std::size_t kBuffer = 1024;  // the frames of one player's buffer
    const auto buffer = Frames(kBuffer, 1.0f);
    const auto now = audio::CardClock::NowNs();
    // The player writes until the stream is full; the card waits meanwhile,
    // and is poked once, when the first block is there.
    std::size_t written = 0;
    for (; stream.WaitForRoom(std::chrono::milliseconds(0)); written += kBuffer) {
        if (written > 0 && written < PlaybackStream::kFreeBlockFrames) {
            EXPECT_EQ(stream.Readiness(audio::kFramesPerPeriod), audio::StreamReadiness::Filling) << written;
        }
        stream.Write(buffer.data(), buffer.size(), now);
    }
    EXPECT_GE(written, PlaybackStream::kFreeAheadFrames);
    EXPECT_EQ(pokes, 1);
    // The card takes period after period; the player gets room again only
    // once a block is gone.
    std::vector<float> mix(audio::kFramesPerPeriod * 2, 0.0f);
    std::size_t taken = 0;
    while (!stream.WaitForRoom(std::chrono::milliseconds(0))) {
        ASSERT_EQ(stream.Readiness(audio::kFramesPerPeriod), audio::StreamReadiness::Ready);
        taken += stream.MixInto(mix.data(), audio::kFramesPerPeriod, now);
    }
    EXPECT_GE(written - taken, PlaybackStream::kFreeBlockFrames - audio::kFramesPerPeriod);
    EXPECT_LE(written - taken, PlaybackStream::kFreeBlockFrames);
    // Drained to less than a period, the card waits for the next block.
    while (stream.Readiness(audio::kFramesPerPeriod) == audio::StreamReadiness::Ready)
        taken += stream.MixInto(mix.data(), audio::kFramesPerPeriod, now);
    EXPECT_LT(written - taken, audio::kFramesPerPeriod);
    stream.Write(buffer.data(), buffer.size(), now);
    EXPECT_EQ(stream.Readiness(audio::kFramesPerPeriod), audio::StreamReadiness::Filling);
    // The end of the music hands over what is left at once.
    stream.EndOfStream();
    EXPECT_EQ(stream.Readiness(audio::kFramesPerPeriod), audio::StreamReadiness::Ready);
    EXPECT_EQ(pokes, 2);
}

}  // namespace
