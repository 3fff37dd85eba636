// The graph's ear on its pipeline's bus. GStreamer's threads call it for
// every message; it turns end of stream into EC_COMPLETE and an error into
// EC_ERRORABORT carrying the error's HRESULT, as the current run allows, and
// never runs the program's code.
#pragma once

#include <gst/gst.h>

#include <memory>
#include <mutex>

#include "platform/media/graph/EventQueue.h"
#include "platform/media/graph/RunState.h"

namespace media {

class GraphBus {
public:
    explicit GraphBus(std::shared_ptr<EventQueue> events) : m_events(std::move(events)) {}
    GraphBus(const GraphBus&) = delete;
    GraphBus& operator=(const GraphBus&) = delete;

    void Listen(GstElement* pipeline);
    void StopListening(GstElement* pipeline);

    // The run the bus reports into; null while the graph is stopped, when
    // every end of stream and every error is passed on.
    std::shared_ptr<RunState> CurrentRun() const;
    void SetRun(std::shared_ptr<RunState> run);

private:
    static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void OnMessage(GstMessage* message);

    std::shared_ptr<EventQueue> m_events;
    mutable std::mutex m_mutex;
    std::shared_ptr<RunState> m_run;
};

}  // namespace media
