// The video end of a playback branch (internal): decoded pictures converted to
// the framebuffer's pixels and held, the latest one only, for the video
// window. GStreamer's threads store a frame and wake the window; the window
// paints it on the GUI thread.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <mutex>

#include "platform/media/VideoWindowHost.h"

namespace media {

class VideoRenderer final : public VideoFrameSource {
public:
    VideoRenderer() = default;
    ~VideoRenderer();
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    // queue ! videoconvert ! BGRx ! appsink (on the pipeline's clock), added
    // to `pipeline`; returns the queue's sink pad (a new reference) or null.
    GstPad* Build(GstElement* pipeline);

    // Whether the pictures keep to the pipeline's clock (after Build): they
    // do while the sound does; when the card takes the sound as fast as it
    // is decoded, the pictures come as fast as the sound, so that neither
    // waits for the other.
    void SetSynchronised(bool synchronised);

    // The window told of each new frame; null: nobody.
    void SetWindow(HWND window) { m_window.store(window); }

    bool PaintLatest(const std::function<void(const VideoFrameView&)>& paint) override;

private:
    static GstFlowReturn OnPreroll(GstElement* sink, gpointer self);
    static GstFlowReturn OnSample(GstElement* sink, gpointer self);
    void Keep(GstSample* sample);

    std::mutex m_mutex;
    GstSample* m_latest = nullptr;  // guarded by m_mutex
    gint64 m_keptAtUs = 0;          // guarded by m_mutex
    bool m_latestPainted = true;    // guarded by m_mutex
    std::atomic<HWND> m_window{nullptr};
    GstElement* m_sink = nullptr;  // not held: the pipeline's
};

}  // namespace media
