/*
 * Counts the raw audio bytes flowing into the encoder and ends the recording at the limit. One pad
 * probe sees both events and buffers: caps set the frame size from which the limit is worked out,
 * a stream start resets the count, and each buffer is then passed, cut or dropped. The state
 * belongs to the probe and is deleted with it.
 */
#include "platform/media/filters/WavSizeCap.h"

#include <gst/audio/audio.h>

#include <algorithm>
#include <atomic>

#include "platform/media/Seams.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/media/gst/WavHeaderRepair.h"
#include "platform/system/DebugLog.h"

namespace media {
namespace {

struct CapState {
    GstElement* encoder = nullptr;  // not held: it owns the pad that holds us
    std::uint32_t blockAlign = 4;
    std::uint64_t passed = 0;
    bool reached = false;
};

void PostLimitReached(CapState& cap) {
    // The message takes a copy of the error, so this one is still ours to free.
    GError* error = g_error_new_literal(WavSizeCapErrorQuark(), 1, "the recording reached the largest WAV file");
    gst_element_post_message(cap.encoder, gst_message_new_error(GST_OBJECT(cap.encoder), error, nullptr));
    g_error_free(error);
}

GstPadProbeReturn OnEvent(CapState& cap, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        // For 16-bit stereo the frame is 2 * 2 = 4 bytes, the same as the default. Caps that don't
        // parse leave the earlier value in place.
        GstAudioInfo info;
        if (caps && gst_audio_info_from_caps(&info, caps) && GST_AUDIO_INFO_BPF(&info) > 0)
            cap.blockAlign = static_cast<std::uint32_t>(GST_AUDIO_INFO_BPF(&info));
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        cap.passed = 0;
        cap.reached = false;
    }
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn OnBuffer(CapState& cap, GstPadProbeInfo* info) {
    // Stays in force until the next stream start, so the error is posted once per stream however
    // many buffers still arrive.
    if (cap.reached) return GST_PAD_PROBE_DROP;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    const std::uint64_t size = gst_buffer_get_size(buffer);
    const std::uint64_t limit = WavAudioLimit(cap.blockAlign);
    if (cap.passed + size <= limit) {
        cap.passed += size;
        return GST_PAD_PROBE_OK;
    }
    cap.reached = true;
    sys::DebugLogF("media", "the recording reached %llu bytes, the most a WAV file holds here; it stops",
                   static_cast<unsigned long long>(limit));
    PostLimitReached(cap);
    // With a limit of 1000, 900 bytes passed and a buffer of 300, keep is 100 and the last 200
    // bytes are lost. When the count already stands at the limit, keep is 0 and the whole buffer
    // is dropped.
    const std::uint64_t keep = limit - cap.passed;
    if (keep == 0) return GST_PAD_PROBE_DROP;
    cap.passed = limit;
    // The probe info owns one buffer reference: the shortened copy takes its place, and the
    // original must be released here.
    GST_PAD_PROBE_INFO_DATA(info) = gst_buffer_copy_region(buffer, GST_BUFFER_COPY_ALL, 0, keep);
    gst_buffer_unref(buffer);
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn OnData(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto& cap = *static_cast<CapState*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) return OnBuffer(cap, info);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM)
        return OnEvent(cap, GST_PAD_PROBE_INFO_EVENT(info));
    return GST_PAD_PROBE_OK;
}

}  // namespace

GQuark WavSizeCapErrorQuark() { return g_quark_from_static_string("tonecast-wav-size-cap"); }

std::uint64_t WavAudioLimit(std::uint32_t blockAlign) {
    // Zero means no override. Otherwise the value is rounded down to whole frames, 1002 with
    // 4-byte frames giving 1000; max() prevents a division by zero.
    if (std::uint64_t test = detail::WavAudioLimitOverride().load()) return test - test % std::max(1u, blockAlign);
    // The encoder writes the plain PCM header (no tags reach it), the one the
    // reader's length limit counts with: a file accepted at Open fits.
    return LargestWavData(midi::kWavHeaderBytes, blockAlign);
}

void AddWavSizeCap(GstElement* encoder, GstPad* encoderSink) {
    auto* cap = new CapState;
    cap->encoder = encoder;
    gst_pad_add_probe(encoderSink,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &OnData, cap, [](gpointer data) { delete static_cast<CapState*>(data); });
}

std::atomic<std::uint64_t>& detail::WavAudioLimitOverride() {
    static std::atomic<std::uint64_t> limit{0};
    return limit;
}

}  // namespace media
