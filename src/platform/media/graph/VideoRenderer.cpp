#include "platform/media/graph/VideoRenderer.h"

#include <gst/app/gstappsink.h>

#include "platform/media/Seams.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"

namespace media {
namespace {

detail::VideoFrameCounters& g_frames = detail::TheVideoFrameCounters();

// One frame period of the sample's stream in microseconds; 0 when unknown.
gint64 FramePeriodUs(GstSample* sample) {
    int num = 0, den = 0;
    const GstStructure* s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    // A missing rate, or 0/1 for a variable one, gives 0, and PaintLatest then never counts the
    // frame as late.
    if (!gst_structure_get_fraction(s, "framerate", &num, &den) || num <= 0) return 0;
    // Widened before multiplying, as a denominator above 2147 would overflow 32 bits. 30000/1001
    // gives 33366.
    return gint64{den} * 1000000 / num;
}

}  // namespace

detail::VideoFrameCounters& detail::TheVideoFrameCounters() {
    static VideoFrameCounters counters;
    return counters;
}

// Takes no lock, so the sink's callbacks must have ended by now: they hold this object as a raw
// pointer.
VideoRenderer::~VideoRenderer() {
    if (m_latest) gst_sample_unref(m_latest);
}

GstPad* VideoRenderer::Build(GstElement* pipeline) {
    GstElement* queue = gst::MakeElement("queue");
    GstElement* convert = gst::MakeElement("videoconvert");
    GstElement* sink = gst::MakeElement("appsink");
    if (!queue || !convert || !sink) {
        for (GstElement* e : {queue, convert, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        sys::DebugLog("media", "no video output for the player");
        return nullptr;
    }
    // 0x00RRGGBB words, as the framebuffers hold them, are B, G, R, x bytes.
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // The sink keeps the pictures in step with the sound on the pipeline's
    // clock; one waiting frame is enough, as only the latest one is shown.
    g_object_set(sink, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE, "emit-signals", TRUE, nullptr);
    gst_caps_unref(caps);
    g_signal_connect(sink, "new-preroll", G_CALLBACK(OnPreroll), this);
    g_signal_connect(sink, "new-sample", G_CALLBACK(OnSample), this);
    gst_bin_add_many(GST_BIN(pipeline), queue, convert, sink, nullptr);
    if (!gst_element_link_many(queue, convert, sink, nullptr)) {
        sys::DebugLog("media", "cannot link the player's video output");
        return nullptr;
    }
    for (GstElement* e : {sink, convert, queue}) gst_element_sync_state_with_parent(e);
    m_sink = sink;
    return gst_element_get_static_pad(queue, "sink");
}

void VideoRenderer::SetSynchronised(bool synchronised) {
    if (m_sink) g_object_set(m_sink, "sync", synchronised ? TRUE : FALSE, nullptr);
}

GstFlowReturn VideoRenderer::OnPreroll(GstElement* sink, gpointer self) {
    // A paused pipeline gets its picture here. The appsink hands the same buffer out again as the
    // first sample on play, so Keep counts it twice.
    if (GstSample* sample = gst_app_sink_pull_preroll(GST_APP_SINK(sink)))
        static_cast<VideoRenderer*>(self)->Keep(sample);
    return GST_FLOW_OK;
}

GstFlowReturn VideoRenderer::OnSample(GstElement* sink, gpointer self) {
    if (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink)))
        static_cast<VideoRenderer*>(self)->Keep(sample);
    return GST_FLOW_OK;
}

// Takes over the caller's reference, which is released when the next sample replaces this one or
// in the destructor.
void VideoRenderer::Keep(GstSample* sample) {
    {
        std::lock_guard lock(m_mutex);
        if (m_latest) gst_sample_unref(m_latest);
        // The flag starts true, so the first frame counts no loss. Three arrivals followed by one
        // paint give arrived 3, neverShown 2, painted 1.
        if (!m_latestPainted) ++g_frames.neverShown;
        m_latest = sample;
        m_keptAtUs = g_get_monotonic_time();
        m_latestPainted = false;
    }
    ++g_frames.arrived;
    // As DirectShow's renderer does, the streaming thread only wakes the
    // window; the picture is painted by the GUI thread.
    HWND window = m_window.load();
    // The lock is released by now, so a host that paints at once can enter PaintLatest without a
    // deadlock.
    if (window)
        if (VideoWindowHost* host = CurrentVideoWindowHost()) host->FrameArrived(window);
}

bool VideoRenderer::PaintLatest(const std::function<void(const VideoFrameView&)>& paint) {
    // Held throughout the paint so that Keep cannot release the sample in use. A slow paint holds
    // up the streaming thread, and the callback must not call PaintLatest again.
    std::lock_guard lock(m_mutex);
    if (!m_latest) return false;
    GstBuffer* buffer = gst_sample_get_buffer(m_latest);
    const GstStructure* s = gst_caps_get_structure(gst_sample_get_caps(m_latest), 0);
    int width = 0, height = 0;
    gst_structure_get_int(s, "width", &width);
    gst_structure_get_int(s, "height", &height);
    GstMapInfo map;
    // Mapping comes last in the test, so this early return leaves nothing mapped.
    if (!buffer || width <= 0 || height <= 0 || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
    // BGRx rows are four bytes a pixel with no padding.
    bool whole = map.size >= static_cast<gsize>(width) * height * 4;
    // A 640 x 480 picture needs 1,228,800 bytes; a shorter buffer is not painted and the answer is
    // false.
    if (whole) paint(VideoFrameView{reinterpret_cast<const DWORD*>(map.data), width, height, width});
    // Repaints of the same frame are not counted again.
    if (whole && !m_latestPainted) {
        m_latestPainted = true;
        ++g_frames.painted;
        gint64 period = FramePeriodUs(m_latest);
        if (period > 0 && g_get_monotonic_time() - m_keptAtUs > period) ++g_frames.late;
    }
    gst_buffer_unmap(buffer, &map);
    return whole;
}

}  // namespace media
