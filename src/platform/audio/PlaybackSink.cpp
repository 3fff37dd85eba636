#include <gst/app/gstappsink.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/CardClock.h"
#include "platform/audio/CardElements.h"
#include "platform/audio/SampleFormat.h"
#include "platform/audio/SoundCard.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {

using StreamRef = std::shared_ptr<PlaybackStream>;

// Longest wait at the end of a stream: the card's latency plus the largest
// buffer a player plausibly hands over, with room to spare.
constexpr std::chrono::milliseconds kEndOfStreamBound{2000};

// How long a player that runs ahead of a free-running card waits for room
// before it hands its buffer over anyway: only a card whose clock has
// stopped (the process ends) takes that long.
constexpr std::chrono::milliseconds kRoomBound{2000};
constexpr std::chrono::milliseconds kRoomSlice{20};

void DeleteStreamRef(gpointer data) { delete static_cast<StreamRef*>(data); }

bool IsFloat(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    if (!caps || gst_caps_get_size(caps) == 0) return false;
    const char* format = gst_structure_get_string(gst_caps_get_structure(caps, 0), "format");
    return format && std::strcmp(format, "F32LE") == 0;
}

// Waits until the card has room for the next buffer; false when the sink
// stops meanwhile (a flush, or the player going to READY), which must not be
// kept waiting.
bool WaitForRoom(PlaybackStream& stream, GstAppSink* sink) {
    GstPad* pad = GST_BASE_SINK_PAD(sink);
    for (auto waited = std::chrono::milliseconds(0); waited < kRoomBound; waited += kRoomSlice) {
        if (GST_PAD_IS_FLUSHING(pad)) return false;
        if (stream.WaitForRoom(kRoomSlice)) return true;
    }
    sys::DebugLog("audio", "the card takes nothing from the player; handing the buffer over anyway");
    return true;
}

GstFlowReturn OnNewSample(GstAppSink* sink, gpointer data) {
    PlaybackStream& stream = **static_cast<StreamRef*>(data);
    if (!WaitForRoom(stream, sink)) return GST_FLOW_FLUSHING;
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        std::vector<float> mix;
        if (IsFloat(sample)) {
            mix.resize(map.size / sizeof(float));
            for (std::size_t i = 0; i < mix.size(); ++i) {
                float value;
                std::memcpy(&value, map.data + i * sizeof(float), sizeof value);
                mix[i] = F32ToMix(value);
            }
        } else {
            mix.resize(map.size / sizeof(std::int16_t));
            for (std::size_t i = 0; i < mix.size(); ++i) {
                std::int16_t value;
                std::memcpy(&value, map.data + i * sizeof(std::int16_t), sizeof value);
                mix[i] = S16ToMix(value);
            }
        }
        // Rendered now, at the buffer's time on the pipeline clock.
        stream.Write(mix.data(), mix.size(), CardClock::NowNs());
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void OnEndOfStream(GstAppSink*, gpointer data) {
    PlaybackStream& stream = **static_cast<StreamRef*>(data);
    stream.EndOfStream();
    // Holding the streaming thread here holds back the EOS message, so that
    // "finished playing" means the card has sounded the last sample.
    if (!stream.WaitUntilPlayed(kEndOfStreamBound))
        sys::DebugLog("audio", "playback end reached before the card played everything");
}

GstPadProbeReturn OnFlush(GstPad*, GstPadProbeInfo* info, gpointer data) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_START)
        (*static_cast<StreamRef*>(data))->Clear();
    return GST_PAD_PROBE_OK;
}

}  // namespace

// Whether the sink plays, or is on its way to playing, asked by the card
// through the stream, which must not keep the sink alive: the sink holds the
// stream. On the way counts: a sink renders its first buffer while it still
// goes from PAUSED to PLAYING, and a card that took it for paused would play
// that buffer without waiting for the next one, a gap in the music.
std::function<bool()> PlayingQuery(GstElement* sink) {
    auto weak = std::shared_ptr<GWeakRef>(new GWeakRef, [](GWeakRef* ref) {
        g_weak_ref_clear(ref);
        delete ref;
    });
    g_weak_ref_init(weak.get(), sink);
    return [weak] {
        auto* element = static_cast<GstElement*>(g_weak_ref_get(weak.get()));
        if (!element) return false;
        GST_OBJECT_LOCK(element);
        const bool playing = GST_STATE_TARGET(element) == GST_STATE_PLAYING;
        GST_OBJECT_UNLOCK(element);
        gst_object_unref(element);
        return playing;
    };
}

GstElement* MakePlaybackSink(std::shared_ptr<PlaybackStream> stream, CardPace pace) {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!sink) {
        sys::DebugLog("audio", "no appsink element (gstreamer1.0-plugins-base missing?)");
        return nullptr;
    }
    const std::string accepted =
        "audio/x-raw, format=(string){ S16LE, F32LE }, layout=(string)interleaved, channels=(int)" +
        std::to_string(kChannels) + ", rate=(int)" + std::to_string(kSampleRate);
    GstCaps* caps = gst_caps_from_string(accepted.c_str());
    // A free-running card sets the pace itself: the player renders ahead as
    // far as the stream lets it.
    const gboolean sync = pace == CardPace::RealTime;
    g_object_set(sink, "caps", caps, "sync", sync, "enable-last-sample", FALSE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(caps);

    stream->SetPlayingQuery(PlayingQuery(sink));

    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = OnNewSample;
    callbacks.eos = OnEndOfStream;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new StreamRef(stream), DeleteStreamRef);

    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_FLUSH, OnFlush, new StreamRef(std::move(stream)), DeleteStreamRef);
    gst_object_unref(pad);
    return sink;
}

}  // namespace audio
