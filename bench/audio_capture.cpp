// How the virtual card records: a 5-s tone played into the card while
// "Stereo Mix" is captured. Prints the recorded length against wall time,
// dropouts (runs of zero frames inside the tone), whether the tone came back
// bit for bit, and the CPU time the process used. Not part of the tests.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/audio/VirtualSoundCard.h"

namespace {

using Clock = std::chrono::steady_clock;

// The nominal length, used in the printout and the CPU percentage. The tone itself is as long as
// kTone makes it: 216 buffers of 1024 frames are 221184 frames, about 5.02 s at 44100 Hz.
constexpr int kToneSeconds = 5;
// A 440 Hz period is about 100 frames, and at this volume the wave moves by more than 1600 steps
// per frame near its zero crossing, so the sine alone cannot stay at zero for 16 frames.
constexpr int kDropoutFrames = 16;  // a zero run this long inside a sine is a dropout
// RenderTone and the player in main both launch this same text, so the recording can be compared
// with the reference sample by sample. It ends in an element named "last" so that each caller can
// find the open end and link its own sink there.
constexpr const char* kTone =
    "audiotestsrc wave=sine freq=440 volume=0.8 samplesperbuffer=1024 num-buffers=216 ! "
    "capsfilter name=last caps=audio/x-raw,format=S16LE,layout=interleaved,channels=2,rate=44100";

// OnSample fills this on a GStreamer streaming thread, hence the mutex. main reads it without the
// lock, but only after the capture pipeline has gone to NULL and its streaming has stopped.
// Samples are interleaved stereo, two entries to a frame.
struct Recorded {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
};

GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
    auto* recorded = static_cast<Recorded*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_EOS;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        std::lock_guard lock(recorded->mutex);
        const auto* s = reinterpret_cast<const std::int16_t*>(map.data);
        // The map size is in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        recorded->samples.insert(recorded->samples.end(), s, s + map.size / 2);
        gst_buffer_unmap(buffer, &map);
    }
    // The pulled sample belongs to this callback and must be released; the buffer is only borrowed
    // from it and gets no unref of its own.
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// User plus system time of the whole process, so the work of GStreamer's threads is counted along
// with the main thread's.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Blocks until the pipeline posts end of stream or an error, for 30 s at most. A timeout leaves no
// message and returns false, just as an error does.
bool WaitForEnd(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message) gst_message_unref(message);
    return ended;
}

std::vector<std::int16_t> RenderTone() {
    GstElement* pipeline = gst_parse_launch(kTone, nullptr);
    GstElement* last = gst_bin_get_by_name(GST_BIN(pipeline), "last");
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // Without clock sync the sink takes buffers as fast as they are made, so the reference does
    // not need five seconds to render.
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    gst_element_link(last, sink);
    gst_object_unref(last);
    std::vector<std::int16_t> samples;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // The loop ends when the pull returns null, which happens at end of stream or after 10 s
    // without a sample.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND)) {
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto* s = reinterpret_cast<const std::int16_t*>(map.data);
            samples.insert(samples.end(), s, s + map.size / 2);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    // An element must be in the NULL state before its last reference goes. The pipeline took over
    // the sink when it was added, so the one unref frees both.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return samples;
}

}  // namespace

int main() {
    gst_init(nullptr, nullptr);
    // The bench's own mixer state, so the user's settings stay as they are.
    const std::string state = std::filesystem::temp_directory_path() / "tonecast-bench-audio";
    setenv("XDG_STATE_HOME", state.c_str(), 1);

    const auto reference = RenderTone();
    // Taken after the reference is rendered, so that RenderTone's work stays out of the CPU
    // figure.
    const double cpuBefore = CpuSeconds();
    {
        audio::VirtualSoundCard card;
        card.SetLineEnabled(0, 0, true);
        card.SetLineLevel(0, 0, 1.0);

        Recorded recorded;
        GstElement* capture = gst_pipeline_new("capture");
        GstElement* source = card.CreateCaptureSource(0);
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        g_object_set(sink, "sync", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = OnSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &recorded, nullptr);
        gst_bin_add_many(GST_BIN(capture), source, sink, nullptr);
        gst_element_link(source, sink);

        GstElement* player = gst_parse_launch(kTone, nullptr);
        GstElement* last = gst_bin_get_by_name(GST_BIN(player), "last");
        GstElement* playback = card.CreatePlaybackSink(0);
        gst_bin_add(GST_BIN(player), playback);
        gst_element_link(last, playback);
        gst_object_unref(last);

        // The capture is started first and given up to 5 s to change state, so that it is already
        // running when the tone begins.
        gst_element_set_state(capture, GST_STATE_PLAYING);
        gst_element_get_state(capture, nullptr, nullptr, 5 * GST_SECOND);
        const auto start = Clock::now();
        gst_element_set_state(player, GST_STATE_PLAYING);
        const bool played = WaitForEnd(player);
        // The capture is ended only once the player has finished or its wait has run out; ending
        // it earlier would cut off the tone.
        card.EndCapture(source);
        const bool ended = WaitForEnd(capture);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        gst_element_set_state(player, GST_STATE_NULL);
        gst_element_set_state(capture, GST_STATE_NULL);
        gst_object_unref(player);
        gst_object_unref(capture);

        const auto& got = recorded.samples;
        const double length = static_cast<double>(got.size() / 2) / audio::kSampleRate;
        // Silence before and after the tone is trimmed first, so that it does not count as a
        // dropout. These are sample indexes, halved below to get frames.
        std::size_t first = 0;
        while (first < got.size() && got[first] == 0) ++first;
        std::size_t lastSounding = got.size();
        while (lastSounding > first && got[lastSounding - 1] == 0) --lastSounding;
        int dropouts = 0;
        std::size_t run = 0;
        for (std::size_t frame = first / 2; frame < lastSounding / 2; ++frame) {
            run = (got[2 * frame] == 0 && got[2 * frame + 1] == 0) ? run + 1 : 0;
            // Testing for equality counts a run once, when it reaches 16 frames: a gap of 500
            // frames adds one, a gap of 15 adds none.
            if (run == kDropoutFrames) ++dropouts;
        }
        std::size_t referenceFirst = 0;
        while (referenceFirst < reference.size() && reference[referenceFirst] == 0) ++referenceFirst;
        // The reference may itself begin with zeros, so the first sounding samples are lined up,
        // not the starts. With 2 leading zeros in the reference and 8822 in the recording, the
        // offset is 8820. The min keeps the unsigned subtraction from wrapping.
        const std::size_t offset = first - std::min(first, referenceFirst);
        std::size_t differing = 0;
        // Reference samples beyond the end of the recording count as differing, so a short
        // recording cannot pass as identical.
        for (std::size_t i = 0; i < reference.size(); ++i)
            if (offset + i >= got.size() || got[offset + i] != reference[i]) ++differing;

        std::printf("tone: %d s (%zu frames), player ended: %s, capture ended: %s\n", kToneSeconds,
                    reference.size() / 2, played ? "yes" : "NO", ended ? "yes" : "NO");
        std::printf("recorded %.3f s over %.3f s of wall time (difference %+.1f ms)\n", length, wall,
                    (length - wall) * 1000.0);
        std::printf("tone starts %.1f ms into the recording; dropouts (>= %d zero frames): %d\n",
                    1000.0 * static_cast<double>(first / 2) / audio::kSampleRate, kDropoutFrames, dropouts);
        std::printf("samples differing from the tone: %zu of %zu\n", differing, reference.size());
    }
    const double cpu = CpuSeconds() - cpuBefore;
    // The percentage is taken over a fixed 5.3 s, not the measured wall time: 0.53 s of CPU prints
    // as 10 %.
    std::printf("CPU time: %.3f s (%.1f %% of one core over the run)\n", cpu, 100.0 * cpu / (kToneSeconds + 0.3));
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    return 0;
}
