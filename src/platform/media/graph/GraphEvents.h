// The graph's IMediaEventEx: the program's end of the graph's event queue.
#pragma once

#include <memory>

#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/graph/EventQueue.h"
#include "platform/media/graph/GraphFacet.h"

namespace media {

// Has no lifetime of its own: it is a member of the graph, and references taken on it count on the
// graph. The queue is the only state it adds.
class GraphEvents final : public GraphFacet<IMediaEventEx> {
public:
    GraphEvents(IUnknown& graph, std::shared_ptr<EventQueue> queue) : GraphFacet(graph), m_queue(std::move(queue)) {}

    // IMediaEvent
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override;
    HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) override;
    HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) override;

    // IMediaEventEx
    HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override;
    // Takes 1 to switch notifications off and 0 to switch them on; other values are refused.
    HRESULT SetNotifyFlags(LONG noNotify) override;
    HRESULT GetNotifyFlags(LONG* noNotify) override;

private:
    // Shared with the graph's bus, filters and device listener, which hold the same queue.
    std::shared_ptr<EventQueue> m_queue;
};

}  // namespace media
