// Real pipelines through the virtual card: what a capture source records,
// with and without playback, and what happens when the card goes away.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/VirtualSoundCard.h"
#include "platform/audio/Testing.h"

namespace {

using audio::VirtualSoundCard;
using namespace std::chrono_literals;
using audiotest::FirstNonZero;
using audiotest::Recording;

constexpr int kStereoMix = 0;

// The state folder is declared before the card: members are built in order and destroyed in
// reverse, so XDG_STATE_HOME points at the private folder for the card's whole life.
class Capture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }

    audiotest::StateFolder m_state;
    VirtualSoundCard m_card;
};

TEST_F(Capture, NothingPlayingRecordsContinuousSilenceOfTheWallClockLength) {
    m_card.SetLineEnabled(0, kStereoMix, true);
    Recording recording(m_card);
    // Start returns after the first buffer has come, so the second of sleep below is all recording
    // time.
    ASSERT_TRUE(recording.Start());
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(recording.Stop());

    const auto samples = recording.Samples();
    EXPECT_EQ(FirstNonZero(samples), -1);
    EXPECT_EQ(recording.TimestampGaps(), 0);
    EXPECT_EQ(samples.size() % (audio::kFramesPerPeriod * 2), 0u) << "buffers of 10 ms";
    // Samples are interleaved stereo: half their number is the frames, and frames over the rate
    // give seconds.
    const double recorded = static_cast<double>(samples.size() / 2) / audio::kSampleRate;
    const double wall = std::chrono::duration<double>(recording.WallSpan()).count();
    EXPECT_NEAR(recorded, wall, 0.150);
}

struct ToneCase {
    const char* name;
    const char* format;  // what the player hands the card
    bool enabled;
    double level;
    // GoogleTest finds this by name and prints the case's name in place of its raw bytes.
    friend void PrintTo(const ToneCase& c, std::ostream* out) { *out << c.name; }
};

class ToneCapture : public Capture, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(ToneCapture, StereoMixRecordsWhatWasPlayedAtItsLevel) {
    const ToneCase& c = GetParam();
    m_card.SetLineEnabled(0, kStereoMix, c.enabled);
    m_card.SetLineLevel(0, kStereoMix, c.level);
    // The tone is made in S16; an F32 player has it converted on the way,
    // and the card must give back the S16 samples unchanged.
    const auto played = audiotest::Render(audiotest::SineTone(20, "S16LE"));
    // With no samples the comparison loop would run zero times and prove nothing.
    ASSERT_FALSE(played.empty());

    // The capture must be running before the tone starts, or the tone's beginning would be lost.
    Recording recording(m_card);
    ASSERT_TRUE(recording.Start());
    ASSERT_TRUE(audiotest::PlayInto(audiotest::SineTone(20, c.format), m_card.CreatePlaybackSink(0)));
    // No wait here: the player's end comes once the card has recorded its
    // last sample, and ending the capture keeps what it has queued.
    ASSERT_TRUE(recording.Stop());
    const auto recorded = recording.Samples();
    EXPECT_EQ(recording.TimestampGaps(), 0);

    // A disabled line records silence only, which leaves no first sound to align on.
    if (!c.enabled) {
        EXPECT_EQ(FirstNonZero(recorded), -1);
        return;
    }
    // The sine starts at a zero crossing: align the first sounding samples.
    const long start = FirstNonZero(recorded) - FirstNonZero(played);
    // If the tone first sounds at sample 2 and the recording at 884, `start` is 882. A silent
    // recording gives -1 for its first sound, so `start` falls below zero.
    ASSERT_GE(start, 0) << "nothing recorded";
    // Left and right alternate, so an odd offset would compare one channel with the other.
    ASSERT_EQ(start % 2, 0) << "channels swapped";
    // Also keeps the loop below within `recorded`.
    ASSERT_LE(static_cast<std::size_t>(start) + played.size(), recorded.size()) << "the tone's end is missing";
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const int got = recorded[start + i];
        // At half level the doubled sample may be off by one for rounding: for a played 101, both
        // 50 and 51 pass (100 and 102), while 49 gives 98 and fails.
        const bool same = c.level == 1.0 ? got == played[i] : std::abs(2 * got - played[i]) <= 1;
        // The count goes up for every differing sample, but only the first five are printed.
        if (!same && mismatches++ < 5) ADD_FAILURE() << "sample " << i << ": " << got << " for " << played[i];
    }
    EXPECT_EQ(mismatches, 0u);
    for (std::size_t i = start + played.size(); i < recorded.size(); ++i) ASSERT_EQ(recorded[i], 0) << i;
}

// The case names end up in the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ToneCapture,
                         ::testing::Values(ToneCase{"S16", "S16LE", true, 1.0}, ToneCase{"F32", "F32LE", true, 1.0},
                                           ToneCase{"HalfLevel", "S16LE", true, 0.5},
                                           ToneCase{"Disabled", "F32LE", false, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps each notification with the thread it came on. The vector has no lock, which fits calls
// made on the test's own thread, as the unplug test checks.
class RecordingListener : public audio::DeviceListener {
public:
    void OnDeviceLost(int device) override { events.push_back({"lost", device, std::this_thread::get_id()}); }
    void OnDeviceBack(int device) override { events.push_back({"back", device, std::this_thread::get_id()}); }

    struct Event {
        std::string what;
        int device;
        std::thread::id thread;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

TEST_F(Capture, UnplugTellsTheListenersAndStopsTheCaptureForGood) {
    RecordingListener listener;
    m_card.AddDeviceListener(&listener);
    Recording before(m_card);
    ASSERT_TRUE(before.Start());

    m_card.Unplug();
    m_card.Unplug();  // no second notification
    const auto self = std::this_thread::get_id();
    // One event for two unplugs, delivered on the calling thread before Unplug returned.
    EXPECT_EQ(listener.events, (std::vector<RecordingListener::Event>{{"lost", 0, self}}));
    EXPECT_FALSE(m_card.IsPresent(0));
    EXPECT_EQ(m_card.CreateCaptureSource(0), nullptr);

    std::this_thread::sleep_for(100ms);  // what was queued drains
    // Taken after the drain, so buffers already on their way are not mistaken for new ones.
    const std::size_t buffersAtUnplug = before.Buffers();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(before.Buffers(), buffersAtUnplug);

    m_card.Replug();
    EXPECT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events.back(), (RecordingListener::Event{"back", 0, self}));
    EXPECT_TRUE(m_card.IsPresent(0));
    // Gives the old source time to deliver again, if the replug had revived it.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(before.Buffers(), buffersAtUnplug) << "a source of the removed card stays silent";
    EXPECT_TRUE(before.Stop()) << "a dead source still ends its stream";
    Recording after(m_card);
    EXPECT_TRUE(after.Start());
    EXPECT_TRUE(after.Stop());

    // The second half of the check: once removed, the listener hears nothing of a further unplug,
    // and the count stays at two.
    m_card.RemoveDeviceListener(&listener);
    m_card.Unplug();
    EXPECT_EQ(listener.events.size(), 2u);
}

TEST(OpenSoundCard, IsTheVirtualCardThatTestsCanUnplug) {
    audiotest::StateFolder state;
    audio::SoundCard& card = audio::OpenSoundCard();
    // Both calls give the same object, so the card and its listeners are shared and outlive this
    // test.
    EXPECT_EQ(&card, &audio::OpenSoundCard());
    ASSERT_EQ(card.CaptureDeviceCount(), 1);
    EXPECT_EQ(card.DeviceName(0), VirtualSoundCard::kDeviceName);

    RecordingListener listener;
    card.AddDeviceListener(&listener);
    audio::testing::UnplugVirtualCard();
    EXPECT_FALSE(card.IsPresent(0));
    audio::testing::ReplugVirtualCard();
    EXPECT_TRUE(card.IsPresent(0));
    // The listener is a local while the card lives on, so it must be taken off before the test
    // returns.
    card.RemoveDeviceListener(&listener);
    // Leaves the card's clock running into the end of the process.
    gst_object_unref(gst_object_ref_sink(card.CreatePlaybackSink(0)));
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0].what, "lost");
    EXPECT_EQ(listener.events[1].what, "back");
}

}  // namespace
