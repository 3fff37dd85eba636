// A part of the filter graph that implements some of its interfaces. The
// part has no identity of its own: QueryInterface, AddRef and Release go to
// the graph, so every interface leads to every other one and all of them
// share the graph's one reference count, as COM asks of a single object.
#pragma once

#include "platform/com/Unknown.h"

namespace media {

template <typename... Interfaces>
class GraphFacet : public Interfaces... {
public:
    explicit GraphFacet(IUnknown& graph) : m_graph(graph) {}
    GraphFacet(const GraphFacet&) = delete;
    GraphFacet& operator=(const GraphFacet&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override { return m_graph.QueryInterface(iid, out); }
    ULONG AddRef() override { return m_graph.AddRef(); }
    ULONG Release() override { return m_graph.Release(); }

protected:
    ~GraphFacet() = default;

private:
    IUnknown& m_graph;
};

}  // namespace media
