// What RenderFile puts into a pipeline (internal): the MIDI renderer or
// GStreamer's decoders, ending at the card's playback sink (and, for video,
// the video renderer).
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/com/ComResults.h"
#include "platform/media/graph/VideoRenderer.h"

namespace media {

struct PlaybackBranch {
    GstElement* pipeline = nullptr;  // not held: the graph's
    bool midi = false;
    // Set from GStreamer's threads while the decoders find their streams.
    std::atomic<int> linkedStreams{0};
    std::atomic<bool> hasVideo{false};
    std::atomic<int> videoWidth{0};
    std::atomic<int> videoHeight{0};
    // Set before hasVideo; lives until the pipeline has stopped.
    std::unique_ptr<VideoRenderer> video;
    // A stream no installed decoder takes (a missing video decoder): the
    // render fails rather than playing half the file.
    std::atomic<bool> undecodable{false};
    LONGLONG knownDuration = -1;  // 100-ns units; -1 until known
};

bool IsMidiPath(const std::string& path);

// Adds the elements for `path` to `pipeline`; the caller prerolls and checks.
HRESULT BuildPlaybackBranch(GstElement* pipeline, const std::string& path, PlaybackBranch& branch);

}  // namespace media
