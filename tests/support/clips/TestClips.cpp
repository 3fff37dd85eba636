/*
 * Describes GStreamer pipelines as text and runs them. The clip writers run theirs to the end of
 * the stream and report success, while the decoder pulls samples out of an appsink itself.
 * Functions that use GStreamer call gst_init first, which does nothing after its first success, so
 * tests may call them in any order. HiddenDecoder changes a rank in the process-wide registry, so
 * it affects pipelines that choose their decoders while it lives.
 */
#include "support/clips/TestClips.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstring>

namespace clips {
namespace {

// Runs `description` to its end; false on an error or after 30 s.
bool RunToEnd(const std::string& description) {
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can return a pipeline and an error together, so either one counts as failure and
    // both are released.
    if (!pipeline || error) {
        if (error) g_printerr("test clips: %s\n", error->message);
        g_clear_error(&error);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // The result is null when 30 s pass without either message, and that counts as failure too.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                     static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    // An element must be back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended;
}

// Keeps a path with spaces as one value in the pipeline description.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

bool WriteOggClip(const std::string& path, const ClipShape& shape) {
    int frames = static_cast<int>(shape.seconds * shape.framesPerSecond);
    // Whole blocks only: 1 second gives 43 blocks of 1024, or 44032 samples, so the sound ends
    // slightly before the requested time.
    int blocks = static_cast<int>(shape.seconds * 44100 / 1024);
    // The muxer is named so that each optional branch below can link to it as "mux.". The queue in
    // each branch gives it a thread of its own, so the muxer can wait for one stream while the
    // other goes on.
    std::string d = "oggmux name=mux ! filesink location=" + Quoted(path);
    if (shape.video)
        d += " videotestsrc pattern=smpte num-buffers=" + std::to_string(frames) +
             " ! video/x-raw,width=" + std::to_string(shape.width) + ",height=" + std::to_string(shape.height) +
             ",framerate=" + std::to_string(shape.framesPerSecond) + "/1 ! theoraenc ! queue ! mux.";
    if (shape.sound)
        d += " audiotestsrc wave=white-noise volume=0.3 samplesperbuffer=1024 num-buffers=" + std::to_string(blocks) +
             " ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! vorbisenc ! queue ! mux.";
    return RunToEnd(d);
}

bool WriteWavClip(const std::string& path, double seconds) {
    int blocks = static_cast<int>(seconds * 44100 / 1024);
    return RunToEnd(
        "audiotestsrc wave=white-noise volume=0.3 samplesperbuffer=1024 num-buffers=" + std::to_string(blocks) +
        " ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! wavenc ! filesink location=" + Quoted(path));
}

const std::vector<unsigned>& BarColours() {
    static const std::vector<unsigned> colours = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF};
    return colours;
}

// Seven equal bars have their centres at odd fourteenths of the width. At 320 wide, bar 0 is at
// 22, bar 3 at 160 and bar 6 at 297, rounded down.
int BarCentre(int index, int width) { return (2 * index + 1) * width / 14; }

std::vector<float> DecodeLeftChannel(const std::string& path) {
    gst_init(nullptr, nullptr);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    std::string d =
        std::string("uridecodebin uri=") + uri +
        " ! audioconvert ! audioresample ! audio/x-raw,format=F32LE,rate=44100,channels=2,layout=interleaved"
        " ! appsink name=out sync=false";
    g_free(uri);
    std::vector<float> left;
    GstElement* pipeline = gst_parse_launch(d.c_str(), nullptr);
    if (!pipeline) return left;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // A null sample ends the loop at the end of the stream, but also after 10 s without data, so a
    // stalled decode returns what had arrived by then. With sync off, samples come as fast as they
    // are decoded.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto* frames = reinterpret_cast<const float*>(map.data);
            // Steps by stereo pairs and keeps the first of each.
            for (gsize i = 0; i + 1 < map.size / sizeof(float); i += 2) left.push_back(frames[i]);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return left;
}

// The reference from the lookup is held until the destructor, which needs it to restore the rank.
// An unknown name leaves m_factory null, and the destructor then does nothing.
HiddenDecoder::HiddenDecoder(const char* factory) {
    gst_init(nullptr, nullptr);
    GstElementFactory* found = gst_element_factory_find(factory);
    if (!found) return;
    m_factory = found;
    m_rank = gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(found));
    gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(found), GST_RANK_NONE);
}

HiddenDecoder::~HiddenDecoder() {
    if (!m_factory) return;
    auto* factory = static_cast<GstElementFactory*>(m_factory);
    gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), m_rank);
    gst_object_unref(factory);
}

}  // namespace clips
