// The video window of a playback graph. Media sits below the window system,
// so the window system installs its host here when it makes its first window;
// the graph then asks it for a child window of the owner the program names.
// Header-only, so that neither library has to link the other.
#pragma once

#include <atomic>
#include <functional>

#include "platform/base/WinTypes.h"

namespace media {

// One decoded picture: 0x00RRGGBB pixels, top row first.
struct VideoFrameView {
    const DWORD* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

// What the video window reads when it paints, on the GUI thread.
class VideoFrameSource {
public:
    // Calls `paint` with the latest frame, held still for the call; false
    // (and no call) while no frame has come yet.
    virtual bool PaintLatest(const std::function<void(const VideoFrameView&)>& paint) = 0;

protected:
    ~VideoFrameSource() = default;
};

class VideoWindowHost {
public:
    // A hidden child window of `owner` that paints `source` scaled to its
    // client area; `source` outlives the window (DestroyVideoWindow first).
    virtual HWND CreateVideoWindow(HWND owner, VideoFrameSource* source) = 0;
    virtual void DestroyVideoWindow(HWND video) = 0;
    virtual void PlaceVideoWindow(HWND video, int left, int top, int width, int height) = 0;
    virtual void ShowVideoWindow(HWND video, bool shown) = 0;
    // Mouse and keyboard messages on the video window go on to `drain`.
    virtual void SetMessageDrain(HWND video, HWND drain) = 0;
    // From GStreamer's threads: a new frame is in the source.
    virtual void FrameArrived(HWND video) = 0;

protected:
    ~VideoWindowHost() = default;
};

namespace detail {
inline std::atomic<VideoWindowHost*> g_videoWindowHost{nullptr};
}

inline void SetVideoWindowHost(VideoWindowHost* host) { detail::g_videoWindowHost.store(host); }
inline VideoWindowHost* CurrentVideoWindowHost() { return detail::g_videoWindowHost.load(); }

}  // namespace media
