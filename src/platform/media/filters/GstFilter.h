// What the filter graph manager knows of its filters and pins beyond their
// COM faces (internal). Each filter is a GStreamer bin whose ghost pads are
// its pins; the graph finds these through private interfaces, so a filter
// from elsewhere is refused rather than cast.
#pragma once

#include <gst/gst.h>

#include <memory>
#include <string>

#include "platform/media/GraphInterfaces.h"
#include "platform/media/graph/EventQueue.h"

namespace media {

enum class FilterRole { Capture, WavDest, FileWriter };

struct IGstPin : IUnknown {
    TONECAST_COM_INTERFACE(IGstPin, "{6E1F0D3A-93B2-4C41-8C5D-2B7E50A1C901}");
    virtual GstPad* Pad() = 0;  // null for a pin that carries no stream (a mixer line)
    virtual PIN_DIRECTION Direction() = 0;
    virtual IBaseFilter* OwnerFilter() = 0;      // no reference added
    virtual void SetConnected(IPin* other) = 0;  // no reference kept: pins live as long as their filters
};

struct IGstFilter : IUnknown {
    TONECAST_COM_INTERFACE(IGstFilter, "{6E1F0D3A-93B2-4C41-8C5D-2B7E50A1C902}");
    virtual GstElement* Bin() = 0;
    virtual FilterRole Role() = 0;
    // Where the filter reports what happens to it (a device lost); null when
    // it leaves the graph.
    virtual void SetEventQueue(std::shared_ptr<EventQueue> queue) = 0;
    // Called by the graph once the pipeline is told to play; a capture filter
    // answers when its first buffer has passed, within timeoutMs.
    virtual bool WaitUntilDelivering(int timeoutMs) = 0;
    virtual void ResetDelivering() = 0;
    // Ends the stream the filter produces after what it has produced so far,
    // for the graph's drain at Stop.
    virtual void EndStream() = 0;
    // The file a writer writes to; empty for other filters.
    virtual std::string FilePath() = 0;
    // Once the pipeline has stopped: makes the header of the file a writer
    // wrote tell the truth, through that file itself (whatever lies at its
    // path by now). Nothing for other filters.
    virtual void FinishWrittenFile() = 0;
};

}  // namespace media
