/*
 * Plays a parsed scale through a real GStreamer pipeline and compares the samples, bit for bit,
 * with an offline render of the same music. The source feeds an appsink, PullAll drains it to the
 * end of the stream while checking timestamps, and SameSamples compares the result with the oracle
 * or its tail. One pipeline serves a first pass and two seeks, each pass drained before the next
 * seek. A second test creates a source while the SoundFont path leads nowhere.
 */
#include "platform/media/midi/MidiSource.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstring>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/media/midi/Testing.h"

namespace midi {
namespace {

// Every pull carries a timeout: a source that never ends fails the test.
constexpr GstClockTime kWatchdog = 20 * GST_SECOND;

// Owns the pipeline, so an ASSERT that leaves the test early still shuts it down. GStreamer wants
// an element in the NULL state before its last reference goes. sink is borrowed: the bin holds it.
struct Pipeline {
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;
    ~Pipeline() {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }
};

// Pulls until EOS; checks that the timestamps count frames from first.
std::vector<float> PullAll(GstElement* sink, int64_t firstFrame) {
    std::vector<float> samples;
    int64_t frame = firstFrame;
    // Null means either end of stream or a timeout; the EOS check after the loop tells them apart.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), kWatchdog)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        EXPECT_EQ(GST_BUFFER_PTS(buffer), gst_util_uint64_scale_int(frame, GST_SECOND, kRenderRate));
        GstMapInfo map;
        EXPECT_TRUE(gst_buffer_map(buffer, &map, GST_MAP_READ));
        const float* data = reinterpret_cast<const float*>(map.data);
        samples.insert(samples.end(), data, data + map.size / sizeof(float));
        // Bytes to floats to frames: with two channels, 512 bytes are 128 floats, so 64 frames.
        frame += static_cast<int64_t>(map.size / sizeof(float) / kRenderChannels);
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
    EXPECT_TRUE(gst_app_sink_is_eos(GST_APP_SINK(sink))) << "timed out before the end of the stream";
    return samples;
}

// The size check comes first so that memcmp stays within a. Comparing bytes is stricter than ==:
// 0.0 and -0.0 differ.
bool SameSamples(const std::vector<float>& a, const float* b, size_t count) {
    return a.size() == count && std::memcmp(a.data(), b, count * sizeof(float)) == 0;
}

TEST(MidiSource, StreamsTheOfflineRenderAndRewinds) {
    gst_init(nullptr, nullptr);
    SmfInfo info;
    SmfError smfError;
    ASSERT_TRUE(ParseSmf(fixtures::CMajorScale(1), info, smfError));
    std::vector<float> oracle = RenderOffline(info);
    // An empty render would match an empty stream and prove nothing.
    ASSERT_FALSE(oracle.empty()) << SoundFontProblem();

    std::string error;
    GstElement* source = CreateMidiSourceElement(info, error);
    ASSERT_TRUE(source) << error;
    Pipeline p;
    p.pipeline = gst_pipeline_new(nullptr);
    p.sink = gst_element_factory_make("appsink", nullptr);
    // Without sync the sink hands buffers over as they arrive instead of waiting for the clock.
    g_object_set(p.sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(p.pipeline), source, p.sink, nullptr);
    ASSERT_TRUE(gst_element_link(source, p.sink));

    ASSERT_NE(gst_element_set_state(p.pipeline, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
    // The change to PAUSED may finish asynchronously; waiting for it means the source has
    // prerolled before the duration is asked for.
    ASSERT_EQ(gst_element_get_state(p.pipeline, nullptr, nullptr, kWatchdog), GST_STATE_CHANGE_SUCCESS);
    gint64 duration = 0;
    ASSERT_TRUE(gst_element_query_duration(p.pipeline, GST_FORMAT_TIME, &duration));
    // length counts units of 100 ns, GStreamer counts nanoseconds.
    EXPECT_EQ(duration, info.length * 100);

    ASSERT_NE(gst_element_set_state(p.pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    std::vector<float> first = PullAll(p.sink, 0);
    EXPECT_TRUE(SameSamples(first, oracle.data(), oracle.size())) << first.size() << " vs " << oracle.size();

    // After the end: a flushing seek to 0 plays it again, bit for bit.
    ASSERT_TRUE(gst_element_seek_simple(p.pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0));
    std::vector<float> second = PullAll(p.sink, 0);
    EXPECT_TRUE(SameSamples(second, oracle.data(), oracle.size())) << second.size() << " vs " << oracle.size();

    // Elsewhere: the audio from there on is what a pass from the start has
    // there, from the synthesiser's block at or just before the position.
    const int64_t twoSeconds = 2 * kRenderRate / kRenderStep * kRenderStep;
    ASSERT_TRUE(gst_element_seek_simple(p.pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 2 * GST_SECOND));
    std::vector<float> tail = PullAll(p.sink, twoSeconds);
    // Samples are interleaved, so a frame index times the channel count gives the index of its
    // first float.
    size_t offset = static_cast<size_t>(twoSeconds) * kRenderChannels;
    EXPECT_TRUE(SameSamples(tail, oracle.data() + offset, oracle.size() - offset));
}

TEST(MidiSource, AMissingSoundFontIsReportedAtCreation) {
    gst_init(nullptr, nullptr);
    SmfInfo info;
    SmfError smfError;
    ASSERT_TRUE(ParseSmf(fixtures::CMajorScale(0), info, smfError));
    testing::OverrideSoundFontPath("/nonexistent/General-MIDI.sf2");
    std::string error;
    GstElement* source = CreateMidiSourceElement(info, error);
    testing::OverrideSoundFontPath("");
    EXPECT_EQ(source, nullptr);
    EXPECT_NE(error.find("SoundFont"), std::string::npos);
}

}  // namespace
}  // namespace midi
