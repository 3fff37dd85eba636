// What the graph's facets (seeking, video) read of the graph itself: its
// pipeline, what RenderFile built into it, and whether it runs.
#pragma once

#include <gst/gst.h>

#include "platform/media/MediaTypes.h"
#include "platform/media/graph/PlaybackBranch.h"

namespace media {

class GraphContext {
public:
    virtual GstElement* Pipeline() const = 0;
    // Null until RenderFile has succeeded.
    virtual const PlaybackBranch* Branch() const = 0;
    virtual OAFilterState State() const = 0;

protected:
    ~GraphContext() = default;
};

}  // namespace media
