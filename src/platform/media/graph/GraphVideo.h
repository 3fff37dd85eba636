// The graph's IVideoWindow and IBasicVideo. A graph with video shows it in a
// child window of the owner the program names (made by the window system's
// video window host), scaled to the position it is given; a graph without
// video answers E_NOINTERFACE to every call.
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

    // Called by the graph before what it rendered goes.
    void DestroyVideoWindow();

private:
    bool HasVideo() const;
    void ApplyToWindow();

    const GraphContext& m_context;
    // As on Windows, the video shows by itself once it has a place (AutoShow).
    LONG m_visible = OATRUE;
    // An overlapped window with clipping, as a renderer's own window starts.
    LONG m_style = 0x06CF0000;
    OAHWND m_owner = 0;
    OAHWND m_drain = 0;
    LONG m_rect[4] = {};
    bool m_placed = false;
    HWND m_window = nullptr;
};

}  // namespace media
