// What RenderFile puts into a pipeline (internal): the MIDI renderer or
// GStreamer's decoders, ending at the card's playback sink (and, for video,
// a sink of its own).
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <string>

#include "platform/com/ComResults.h"

namespace media {

struct PlaybackBranch {
    GstElement* pipeline = nullptr;  // not held: the graph's
    bool midi = false;
    // Set from GStreamer's threads while the decoders find their streams.
    std::atomic<int> linkedStreams{0};
    std::atomic<bool> hasVideo{false};
    std::atomic<int> videoWidth{0};
    std::atomic<int> videoHeight{0};
    LONGLONG knownDuration = -1;  // 100-ns units; -1 until known
};

bool IsMidiPath(const std::string& path);

// Adds the elements for `path` to `pipeline`; the caller prerolls and checks.
HRESULT BuildPlaybackBranch(GstElement* pipeline, const std::string& path, PlaybackBranch& branch);

}  // namespace media
