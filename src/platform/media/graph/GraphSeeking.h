// The graph's IMediaSeeking: positions in 100-ns units over the pipeline
// RenderFile built. A graph with nothing rendered (a capture graph) cannot
// seek and says so with E_NOTIMPL.
#pragma once

#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/graph/GraphContext.h"
#include "platform/media/graph/GraphFacet.h"

namespace media {

class GraphSeeking final : public GraphFacet<IMediaSeeking> {
public:
    GraphSeeking(IUnknown& graph, const GraphContext& context) : GraphFacet(graph), m_context(context) {}

    // RenderFile's result: the whole length, which is also where play stops.
    void SetLength(LONGLONG duration);

    HRESULT GetCapabilities(DWORD* caps) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetStopPosition(LONGLONG* stop) override;
    HRESULT GetCurrentPosition(LONGLONG* current) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;

private:
    bool Rendered() const { return m_context.Branch() != nullptr; }

    const GraphContext& m_context;
    LONGLONG m_duration = 0;
    LONGLONG m_stop = 0;
    // Where the pipeline last said it was, or was last sent: the answer
    // while it cannot say (between a seek and its preroll).
    LONGLONG m_lastPosition = 0;
    double m_rate = 1.0;
};

}  // namespace media
