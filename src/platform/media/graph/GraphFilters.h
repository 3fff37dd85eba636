// The filters a graph holds, each under a name of its own, in the graph's
// pipeline, and the pin work that involves only them: the one path Render
// builds from a capture pin, and the links taken apart when a filter leaves.
#pragma once

#include <gst/gst.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/media/filters/GstFilter.h"
#include "platform/media/graph/EventQueue.h"

namespace media {

struct GraphFilter {
    com::Ptr<IBaseFilter> filter;
    com::Ptr<IGstFilter> gst;
    std::u16string name;
};

class GraphFilters {
public:
    GraphFilters(GstElement* pipeline, IFilterGraph& graph, std::shared_ptr<EventQueue> events)
        : m_pipeline(pipeline), m_graph(graph), m_events(std::move(events)) {}
    GraphFilters(const GraphFilters&) = delete;
    GraphFilters& operator=(const GraphFilters&) = delete;

    HRESULT Add(IBaseFilter* filter, LPCOLESTR name);
    // Unlinks the filter and takes it out; stopping a running graph first is
    // the graph's part.
    HRESULT Remove(IBaseFilter* filter);
    HRESULT FindByName(LPCOLESTR name, IBaseFilter** out) const;
    // Connects an output pin through the filters already in the graph.
    HRESULT Render(IPin* pin);
    // Every filter leaves: the graph is going away.
    void LeaveAll();

    const GraphFilter* Find(IBaseFilter* filter) const;
    bool Holds(GstElement* element) const;
    bool HoldsCapture() const;
    // The file of a File Writer whose input is connected; empty when the
    // graph writes none.
    std::string WrittenFile() const;
    // The connected writer's FinishWrittenFile.
    void FinishWrittenFile() const;

    const std::vector<GraphFilter>& All() const { return m_filters; }

private:
    com::Ptr<IGstPin> FreePin(FilterRole role, PIN_DIRECTION direction) const;

    GstElement* m_pipeline;  // not held: the graph's
    IFilterGraph& m_graph;
    std::shared_ptr<EventQueue> m_events;
    std::vector<GraphFilter> m_filters;
};

}  // namespace media
