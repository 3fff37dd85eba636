// What RenderFile puts into a pipeline (internal): the MIDI renderer or
// GStreamer's decoders, ending at the card's playback sink (and, for video,
// the video renderer).
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/SoundCard.h"
#include "platform/com/ComResults.h"
#include "platform/media/graph/PlaybackRoute.h"
#include "platform/media/graph/VideoRenderer.h"

namespace media {

struct PlaybackBranch {
    GstElement* pipeline = nullptr;  // not held: the graph's
    // The card the sound plays into and the route that says which of its
    // devices; not held, they outlive every graph.
    audio::SoundCard* card = nullptr;
    const PlaybackRoute* route = nullptr;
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

    // Each sound stream's way into the card: its last element before the
    // card's sink, the sink, and the device the sink plays into. Added from
    // GStreamer's threads while the decoders find their streams.
    struct AudioOutput {
        GstElement* resample = nullptr;  // not held: the pipeline's
        GstElement* sink = nullptr;      // not held: the pipeline's
        int device = 0;
    };
    std::mutex outputsMutex;
    std::vector<AudioOutput> audioOutputs;
};

bool IsMidiPath(const std::string& path);

// Adds the elements for `path` to `pipeline`, their sound playing into the
// card's device the route names; the caller prerolls and checks.
HRESULT BuildPlaybackBranch(GstElement* pipeline, const std::string& path, audio::SoundCard& card,
                            const PlaybackRoute& route, PlaybackBranch& branch);

// Whether the sound plays into another device than the route's now (the user
// chose another capture device since the render).
bool PlaysIntoAnotherDevice(PlaybackBranch& branch);

// Gives every sound stream a new sink on the route's device, in a
// paused pipeline; the caller then prerolls them with a flushing seek. A
// stream whose new sink cannot be made keeps its old one (with a debug line).
void MoveToThePlaybackDevice(PlaybackBranch& branch);

}  // namespace media
