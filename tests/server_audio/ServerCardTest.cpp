// The server's cards behind the built-in one, on a card of the test's own
// (the program's card is chosen once per process), against the private
// server: the device and line lists, the server's mute and volume as the
// lines' switches and levels, and sinks that go and come back.
#include <gtest/gtest.h>

#include <glib.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/VirtualSoundCard.h"
#include "platform/audio/server/CompositeSoundCard.h"
#include "platform/audio/server/PulseServer.h"
#include "platform/audio/server/ServerSoundCard.h"
#include "server_audio/ServerEnvironment.h"
#include "support/base/ScopedEnv.h"
#include "support/base/ScratchFolder.h"

namespace {

// The default main context is the program's loop; the card's calls come there.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Heard {
    int device;
    bool lost;
    std::thread::id thread;
};

class Recorder final : public audio::DeviceListener {
public:
    void OnDeviceLost(int device) override { heard.push_back({device, true, std::this_thread::get_id()}); }
    void OnDeviceBack(int device) override { heard.push_back({device, false, std::this_thread::get_id()}); }
    std::vector<Heard> heard;
};

// A capture source running into an appsink that keeps the left channel and
// when the first buffer came.
class Recording {
public:
    explicit Recording(GstElement* source) : m_pipeline(gst_pipeline_new(nullptr)) {
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        g_object_set(sink, "emit-signals", TRUE, "sync", FALSE, nullptr);
        g_signal_connect(sink, "new-sample", G_CALLBACK(&Recording::OnSample), this);
        gst_bin_add_many(GST_BIN(m_pipeline), source, sink, nullptr);
        gst_element_link(source, sink);
    }
    ~Recording() {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }
    void Start() { gst_element_set_state(m_pipeline, GST_STATE_PLAYING); }
    // The first frame louder than a whisper, counted from the first recorded.
    long FirstLoudFrame() {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_left.size(); ++i)
            if (std::abs(m_left[i]) > 1000) return static_cast<long>(i);
        return -1;
    }

private:
    static GstFlowReturn OnSample(GstElement* sink, gpointer self) {
        auto* recording = static_cast<Recording*>(self);
        GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        const auto* samples = reinterpret_cast<const std::int16_t*>(map.data);
        {
            std::lock_guard lock(recording->m_mutex);
            for (std::size_t i = 0; i + 1 < map.size / 2; i += 2) recording->m_left.push_back(samples[i]);
        }
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    GstElement* m_pipeline;
    std::mutex m_mutex;
    std::vector<std::int16_t> m_left;
};

// A tone of `seconds` into `sink`, playing until the object goes.
class Tone {
public:
    Tone(GstElement* sink, double seconds) : m_pipeline(gst_pipeline_new(nullptr)) {
        GstElement* tone = gst_parse_bin_from_description(
            ("audiotestsrc wave=sine volume=0.5 samplesperbuffer=441 num-buffers=" +
             std::to_string(static_cast<int>(seconds * 100)) + " ! audio/x-raw,rate=44100,channels=2 ! audioconvert")
                .c_str(),
            TRUE, nullptr);
        gst_bin_add_many(GST_BIN(m_pipeline), tone, sink, nullptr);
        gst_element_link(tone, sink);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
    ~Tone() {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }

private:
    GstElement* m_pipeline;
};

class ServerCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerEnvironment::Restore();
        std::string why;
        auto server = audio::PulseServer::Connect(2000, why);
        ASSERT_TRUE(server) << why;
        card = std::make_unique<audio::CompositeSoundCard>(builtIn,
                                                           std::make_unique<audio::ServerSoundCard>(std::move(server)));
        card->AddDeviceListener(&recorder);
    }
    void TearDown() override {
        if (card) card->RemoveDeviceListener(&recorder);
        card.reset();
        for (int module : loaded) Server().UnloadModule(module);
        ServerEnvironment::Restore();
    }
    static SoundServer& Server() { return ServerEnvironment::Server(); }

    ScratchFolder state{"tonecast-state"};
    ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
    audio::VirtualSoundCard builtIn;
    std::unique_ptr<audio::CompositeSoundCard> card;
    Recorder recorder;
    std::vector<int> loaded;
};

}  // namespace

TEST_F(ServerCardTest, TheBuiltInCardComesFirstThenEverySinkByItsDescriptionWithItsMonitorAsFirstLine) {
    ASSERT_EQ(2, card->CaptureDeviceCount());
    EXPECT_EQ("Virtual Sound Card", card->DeviceName(0));
    EXPECT_EQ("Null Output", card->DeviceName(1));
    ASSERT_EQ(1, card->LineCount(1)) << "a server with no inputs: the monitor alone";
    EXPECT_EQ("Stereo Mix", card->LineName(1, 0));

    // An input source is a line of every sink, after its monitor; a sink
    // plugged in is added at the end and announced.
    const int jack = Server().LoadInputSource("tonecast_jack", "Line In Jack");
    ASSERT_GE(jack, 0);
    loaded.push_back(jack);
    const int headset = Server().LoadNullSink("tonecast_headset", "USB Headset");
    loaded.push_back(headset);
    ASSERT_TRUE(PumpUntil([&] { return card->CaptureDeviceCount() == 3 && card->LineCount(1) == 2; }, 3000));
    EXPECT_EQ("USB Headset", card->DeviceName(2));
    EXPECT_EQ("Stereo Mix", card->LineName(2, 0));
    EXPECT_EQ("Line In Jack", card->LineName(1, 1));
    EXPECT_EQ("Line In Jack", card->LineName(2, 1));
    EXPECT_EQ("", card->LineName(1, 2));
    EXPECT_EQ("", card->DeviceName(3));
}

TEST_F(ServerCardTest, LineSwitchesAndLevelsAreTheServersSourceMuteAndVolume) {
    const std::string monitor = ServerEnvironment::Monitor();
    ASSERT_EQ(S_OK, card->SetLineEnabled(1, 0, false));
    EXPECT_TRUE(Server().SourceMuted(monitor));
    ASSERT_EQ(S_OK, card->SetLineEnabled(1, 0, true));
    EXPECT_FALSE(Server().SourceMuted(monitor));

    // The level is the amplitude: a quarter is -12 dB at the server.
    struct Case {
        double set;
        double db;  // as the server reports it
        double read;
    };
    for (const Case& c : {Case{0.25, -12.04, 0.25}, Case{0.5, -6.02, 0.5}, Case{1.5, 0.0, 1.0}}) {
        ASSERT_EQ(S_OK, card->SetLineLevel(1, 0, c.set)) << c.set;
        EXPECT_NEAR(c.db, Server().SourceVolumeDb(monitor), 0.05) << c.set;
        double level = -1;
        ASSERT_EQ(S_OK, card->GetLineLevel(1, 0, &level));
        EXPECT_NEAR(c.read, level, 0.002) << c.set;
    }
    EXPECT_EQ(E_INVALIDARG, card->SetLineLevel(1, 0, NAN));
    EXPECT_EQ(E_INVALIDARG, card->SetLineLevel(1, 1, 0.5));
    EXPECT_EQ(E_POINTER, card->GetLineLevel(1, 0, nullptr));

    // Another mixer's change is what the card reads: PulseAudio has it by
    // the time pactl returns, PipeWire's Pulse interface a moment later.
    ASSERT_TRUE(Server().Pactl({"set-source-volume", monitor, "0.3"}));
    ASSERT_TRUE(Server().Pactl({"set-source-mute", monitor, "1"}));
    double level = -1;
    bool enabled = true;
    PumpUntil(
        [&] {
            return card->GetLineLevel(1, 0, &level) == S_OK && card->GetLineEnabled(1, 0, &enabled) == S_OK &&
                   std::fabs(level - 0.3) < 0.002 && !enabled;
        },
        3000);
    EXPECT_NEAR(0.3, level, 0.002);
    EXPECT_FALSE(enabled);
    // The built-in card keeps its own mixer.
    double builtInLevel = -1;
    ASSERT_EQ(S_OK, card->GetLineLevel(0, 0, &builtInLevel));
    EXPECT_EQ(1.0, builtInLevel);
}

TEST_F(ServerCardTest, ASinkThatGoesIsLostAndItsReturnTakesItsIndexAgainOnTheProgramsLoop) {
    const int module = Server().NullSinkModule();
    ASSERT_GE(module, 0);
    ASSERT_TRUE(Server().UnloadModule(module));
    // PipeWire adds a fallback sink of its own when the last one goes: only
    // what is told of the null sink's device counts here.
    const auto heardOfNullSink = [&] {
        std::vector<Heard> heard;
        for (const Heard& h : recorder.heard)
            if (h.device == 1) heard.push_back(h);
        return heard;
    };
    ASSERT_TRUE(PumpUntil([&] { return !heardOfNullSink().empty(); }, 3000)) << "no loss was told";
    EXPECT_FALSE(card->IsPresent(1));
    EXPECT_EQ("Null Output", card->DeviceName(1)) << "a device that is gone keeps its index and name";
    EXPECT_EQ(nullptr, card->CreateCaptureSource(1));

    ASSERT_GE(Server().LoadNullSink(SoundServer::kNullSink, SoundServer::kNullSinkDescription), 0);
    ASSERT_TRUE(PumpUntil([&] { return heardOfNullSink().size() >= 2; }, 3000)) << "no return was told";
    EXPECT_TRUE(card->IsPresent(1));
    EXPECT_EQ("Null Output", card->DeviceName(1));

    const std::vector<Heard> heard = heardOfNullSink();
    ASSERT_EQ(2u, heard.size());
    EXPECT_TRUE(heard[0].lost);
    EXPECT_FALSE(heard[1].lost);
    for (const Heard& h : recorder.heard) EXPECT_EQ(std::this_thread::get_id(), h.thread) << "not the loop's thread";
}

// An idle sink works ahead in blocks of up to 2 s, and a recording's first
// buffer waits for the end of the block: music that starts meanwhile would
// be missing from the file's start. Chosen a while before Convert (as the
// dialog chooses it, then a file is opened), the card records at once.
TEST_F(ServerCardTest, ACardChosenAWhileAgoRecordsFromTheMomentItStarts) {
    gst_init(nullptr, nullptr);
    GstElement* source = card->CreateCaptureSource(1);
    ASSERT_NE(nullptr, source);
    Recording recording(source);
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    recording.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Tone tone(card->CreatePlaybackSink(1), 1.0);
    ASSERT_TRUE(PumpUntil([&] { return recording.FirstLoudFrame() >= 0; }, 5000)) << "the tone was not recorded";
    // Started 300 ms into the recording: a recording whose first buffer
    // waited for the block's end begins later than it was started, and holds
    // the tone earlier than that. How much later the tone is heard is the
    // machine's business (a loaded one starts its pipeline late).
    const double heard = recording.FirstLoudFrame() / 44100.0;
    EXPECT_GE(heard, 0.25);
    EXPECT_LT(heard, 1.5);
}

TEST(ServerCardLoss, AServerThatStopsTakesItsDevicesAwayAndTheBuiltInCardStays) {
    if (std::getenv("TONECAST_TEST_SOUND_SERVER")) GTEST_SKIP() << "a server started by hand is not ours to stop";
    ScratchFolder state{"tonecast-state"};
    ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
    SoundServer own;
    ASSERT_TRUE(own.Running()) << own.Log();
    ScopedEnv address("PULSE_SERVER", own.Address());
    std::string why;
    auto server = audio::PulseServer::Connect(2000, why);
    ASSERT_TRUE(server) << why;
    audio::VirtualSoundCard builtIn;
    audio::CompositeSoundCard card(builtIn, std::make_unique<audio::ServerSoundCard>(std::move(server)));
    Recorder recorder;
    card.AddDeviceListener(&recorder);
    ASSERT_TRUE(card.IsPresent(1));

    own.Stop();
    EXPECT_TRUE(PumpUntil([&] { return !recorder.heard.empty(); }, 3000)) << "no loss was told";
    card.RemoveDeviceListener(&recorder);
    ASSERT_EQ(1u, recorder.heard.size());
    EXPECT_EQ(1, recorder.heard[0].device);
    EXPECT_TRUE(recorder.heard[0].lost);
    EXPECT_FALSE(card.IsPresent(1));
    EXPECT_TRUE(card.IsPresent(0));
    bool enabled = false;
    EXPECT_EQ(E_FAIL, card.GetLineEnabled(1, 0, &enabled)) << "no server to ask";
}
