// The graph's IVideoWindow and IBasicVideo. The picture is not shown yet: a
// graph with video keeps what it is told so that the player's calls succeed,
// and a graph without video answers E_NOINTERFACE to every call.
#pragma once

#include "platform/media/PlaybackInterfaces.h"
#include "platform/media/graph/GraphContext.h"
#include "platform/media/graph/GraphFacet.h"

namespace media {

class GraphVideo final : public GraphFacet<IVideoWindow, IBasicVideo> {
public:
    GraphVideo(IUnknown& graph, const GraphContext& context) : GraphFacet(graph), m_context(context) {}

    // IVideoWindow
    HRESULT put_Visible(LONG visible) override;
    HRESULT get_Visible(LONG* visible) override;
    HRESULT put_Owner(OAHWND owner) override;
    HRESULT get_Owner(OAHWND* owner) override;
    HRESULT put_WindowStyle(LONG style) override;
    HRESULT get_WindowStyle(LONG* style) override;
    HRESULT put_MessageDrain(OAHWND drain) override;
    HRESULT SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override;
    HRESULT GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    HRESULT NotifyOwnerMessage(OAHWND window, LONG message, LONG_PTR wParam, LONG_PTR lParam) override;

    // IBasicVideo
    HRESULT GetVideoSize(LONG* width, LONG* height) override;

private:
    bool HasVideo() const;
    HRESULT Set(LONG& slot, LONG value);
    HRESULT Get(LONG slot, LONG* out);

    const GraphContext& m_context;
    LONG m_visible = OAFALSE;
    LONG m_style = 0;
    OAHWND m_owner = 0;
    OAHWND m_drain = 0;
    LONG m_rect[4] = {};
};

}  // namespace media
