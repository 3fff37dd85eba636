// The built-in card's pace: free-running by default, so a player renders as
// fast as it can and the recording is the same sample for sample; real time
// when its mixer file asks for it.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "platform/audio/VirtualSoundCard.h"
#include "support/base/FileBytes.h"

namespace {

using audio::VirtualSoundCard;
using Clock = std::chrono::steady_clock;

constexpr int kStereoMix = 0;
constexpr int kToneBuffers = 80;  // 1.86 s
constexpr double kToneSeconds = kToneBuffers * 1024 / 44100.0;

class CardPace : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }

    void WriteState(const std::string& text) const {
        std::filesystem::create_directories(m_state.Path() + "/tonecast");
        std::ofstream(m_state.StateFile(), std::ios::binary | std::ios::trunc) << text;
    }

    // Plays the tone into the card while its loop-back line records; the
    // wall time the player took.
    double PlayAndRecord(VirtualSoundCard& card, const std::string& tone, std::vector<std::int16_t>& recorded) {
        card.SetLineEnabled(0, kStereoMix, true);
        audiotest::Recording recording(card);
        EXPECT_TRUE(recording.Start());
        const auto started = Clock::now();
        EXPECT_TRUE(audiotest::PlayInto(tone, card.CreatePlaybackSink(0)));
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        EXPECT_TRUE(recording.Stop());
        EXPECT_EQ(recording.TimestampGaps(), 0);
        recorded = recording.Samples();
        return seconds;
    }

    audiotest::StateFolder m_state;
};

TEST_F(CardPace, TheMixerFileChoosesThePaceAndEitherRecordsTheSameSamples) {
    struct Case {
        const char* state;
        bool realTime;
    };
    const Case cases[] = {
        {"", false},
        {"[Card]\npace=free\n", false},
        {"[Card]\npace=real-time\n", true},
        {"[Card]\npace=slow\n", false},  // not a pace: the default
    };
    const auto played = audiotest::Render(audiotest::SineTone(kToneBuffers, "S16LE"));
    ASSERT_FALSE(played.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        WriteState(c.state);
        VirtualSoundCard card;
        std::vector<std::int16_t> recorded;
        const double seconds = PlayAndRecord(card, audiotest::SineTone(kToneBuffers, "F32LE"), recorded);
        EXPECT_EQ(0u, audiotest::MismatchesOfTheTone(recorded, played));
        // Bounds that a loaded machine cannot fail: a card that keeps real
        // time takes the tone's length, a free one less than that.
        if (c.realTime)
            EXPECT_GE(seconds, 0.9 * kToneSeconds);
        else
            EXPECT_LT(seconds, kToneSeconds) << "the card kept real time";
        // A change of the mixer keeps the pace in the file.
        card.SetLineLevel(0, kStereoMix, 0.5);
        const bool keptRealTime = ReadBytes(m_state.StateFile()).find("pace=real-time") != std::string::npos;
        EXPECT_EQ(c.realTime, keptRealTime);
    }
}

TEST_F(CardPace, ThePaceIsReadAgainForEveryNewPlayer) {
    VirtualSoundCard card;
    WriteState("[Card]\npace=real-time\n");
    std::vector<std::int16_t> recorded;
    EXPECT_GE(PlayAndRecord(card, audiotest::SineTone(kToneBuffers, "S16LE"), recorded), 0.9 * kToneSeconds);
    WriteState("");
    EXPECT_LT(PlayAndRecord(card, audiotest::SineTone(kToneBuffers, "S16LE"), recorded), kToneSeconds);
}

// Whether a sink the card makes now keeps to the player's clock: the sign of
// the real-time pace.
bool NextSinkKeepsRealTime(VirtualSoundCard& card) {
    auto* sink = static_cast<GstElement*>(gst_object_ref_sink(card.CreatePlaybackSink(0)));
    gboolean sync = FALSE;
    g_object_get(sink, "sync", &sync, nullptr);
    gst_object_unref(sink);
    return sync;
}

TEST_F(CardPace, AMixerFileRemovedOrUnreadableGivesTheFreePaceAgainAndTheNextChangeKeepsIt) {
    const struct {
        const char* what;
        const char* text;  // null: the file is removed
    } cases[] = {
        {"removed", nullptr},
        {"unreadable", "\x01\x02 not a state file \xff"},
        {"no pace", "[Stereo Mix]\nenabled=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteState("[Card]\npace=real-time\n");
        VirtualSoundCard card;
        ASSERT_TRUE(NextSinkKeepsRealTime(card));
        if (c.text)
            WriteState(c.text);
        else
            std::filesystem::remove(m_state.StateFile());
        EXPECT_FALSE(NextSinkKeepsRealTime(card)) << "the card stayed at real time";
        card.SetLineLevel(0, kStereoMix, 0.5);
        EXPECT_NE(std::string::npos, ReadBytes(m_state.StateFile()).find("pace=free"));
    }
}

TEST_F(CardPace, APlayerSlowerThanRealTimeHoldsTheFreeCardSoTheRecordingHasNoGap) {
    VirtualSoundCard card;
    // 30 ms for every 23 ms of sound.
    const auto played = audiotest::Render(audiotest::SineTone(30, "S16LE"));
    std::vector<std::int16_t> recorded;
    PlayAndRecord(card, audiotest::SineTone(30, "S16LE", 30000), recorded);
    EXPECT_EQ(0u, audiotest::MismatchesOfTheTone(recorded, played));
}

}  // namespace
