#include "platform/media/midi/MidiSource.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/midi/MidiRender.h"
#include "platform/system/DebugLog.h"

namespace midi {
namespace {

// About 23 ms a buffer: small enough for a prompt start and a prompt stop.
constexpr size_t kFramesPerBuffer = 1024;

GstClockTime TimeOfFrame(int64_t frame) {
    return gst_util_uint64_scale_int(static_cast<guint64>(frame), GST_SECOND, kRenderRate);
}

// Lives as long as the appsrc: freed by the callbacks' destroy notify.
struct SourceState {
    std::mutex mutex;  // need-data runs on the streaming thread, seek-data on the seeking one
    std::unique_ptr<MidiRender> render;
    std::vector<float> block = std::vector<float>(kFramesPerBuffer * kRenderChannels);
    bool eosSent = false;
};

void OnNeedData(GstAppSrc* src, guint, gpointer data) {
    auto* state = static_cast<SourceState*>(data);
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->eosSent) return;
    int64_t first = state->render->FramesRendered();
    size_t frames = state->render->Render(state->block.data(), kFramesPerBuffer);
    if (frames == 0) {
        state->eosSent = true;
        gst_app_src_end_of_stream(src);
        return;
    }
    gsize bytes = frames * kRenderChannels * sizeof(float);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, state->block.data(), bytes);
    GST_BUFFER_PTS(buffer) = TimeOfFrame(first);
    GST_BUFFER_DURATION(buffer) = TimeOfFrame(first + static_cast<int64_t>(frames)) - TimeOfFrame(first);
    GST_BUFFER_OFFSET(buffer) = static_cast<guint64>(first);
    GST_BUFFER_OFFSET_END(buffer) = static_cast<guint64>(first) + frames;
    gst_app_src_push_buffer(src, buffer);  // takes the buffer
}

// A seek to 0 is the rewind the player uses; any other position renders
// from the start and drops what lies before it, which keeps the audio the
// same as a pass from the start (the synthesiser cannot jump into a note).
gboolean OnSeekData(GstAppSrc*, guint64 position, gpointer data) {
    auto* state = static_cast<SourceState*>(data);
    std::lock_guard<std::mutex> lock(state->mutex);
    std::string error;
    if (!state->render->Rewind(error)) return FALSE;
    state->eosSent = false;
    const int64_t target = static_cast<int64_t>(gst_util_uint64_scale_int(position, kRenderRate, GST_SECOND));
    while (state->render->FramesRendered() + static_cast<int64_t>(kFramesPerBuffer) <= target) {
        if (state->render->Render(state->block.data(), kFramesPerBuffer) == 0) break;
    }
    // The last stretch in whole steps of the synthesiser, so that buffers
    // start on a frame at or just before the position asked for.
    while (state->render->FramesRendered() + static_cast<int64_t>(kRenderStep) <= target) {
        if (state->render->Render(state->block.data(), kRenderStep) == 0) break;
    }
    return TRUE;
}

void FreeState(gpointer data) { delete static_cast<SourceState*>(data); }

}  // namespace

_GstElement* CreateMidiSourceElement(const SmfInfo& info, std::string& error) {
    auto state = std::make_unique<SourceState>();
    state->render = MidiRender::Create(info, error);
    if (!state->render) return nullptr;

    GstElement* element = gst_element_factory_make("appsrc", nullptr);
    if (!element) {
        error = "GStreamer's appsrc element is missing (gstreamer1.0-plugins-base)";
        sys::DebugLog("midi", error);
        return nullptr;
    }
    GstAppSrc* src = GST_APP_SRC(element);
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, kRenderRate, "channels", G_TYPE_INT,
                                        kRenderChannels, "channel-mask", GST_TYPE_BITMASK, guint64{0x3}, nullptr);
    gst_app_src_set_caps(src, caps);
    gst_caps_unref(caps);
    g_object_set(element, "format", GST_FORMAT_TIME, "is-live", FALSE, "emit-signals", FALSE, nullptr);
    gst_app_src_set_stream_type(src, GST_APP_STREAM_TYPE_SEEKABLE);
    gst_app_src_set_duration(src, static_cast<GstClockTime>(info.length) * (GST_SECOND / kUnitsPerSecond));

    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = OnNeedData;
    callbacks.seek_data = OnSeekData;
    gst_app_src_set_callbacks(src, &callbacks, state.release(), FreeState);
    return element;
}

}  // namespace midi
