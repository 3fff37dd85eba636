/*
 * Keeps a window's requested state in memory: the inline setters just overwrite fields of one
 * SurfaceState, which State() then exposes for reading. Input comes in the other way, through
 * Deliver.
 */
#pragma once

#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessState.h"

namespace display::headless {

class HeadlessSurface final : public Surface {
public:
    HeadlessSurface(const SurfaceOptions& options, SurfaceSink* sink);

    void SetTitle(const std::string& title) override { m_state.title = title; }
    void SetVisible(bool visible) override {
        m_state.visible = visible;
        // Latches: after a show and a hide, visible is false but everVisible stays true.
        m_state.everVisible = m_state.everVisible || visible;
    }
    void SetGeometry(int x, int y, int width, int height) override;
    void Present(const std::uint32_t* pixels, int width, int height, int stride, int dirtyX, int dirtyY, int dirtyWidth,
                 int dirtyHeight) override;
    void SetCursor(const CursorImage& cursor) override;
    void SetIcon(const std::uint32_t* argb, int width, int height) override;
    void SetModal(bool modal) override { m_state.modal = modal; }
    // Leaves visible alone, so a shown surface still reads visible while minimized.
    void Minimize() override { m_state.minimized = true; }
    void Restore() override { m_state.minimized = false; }
    void Raise() override;
    void SetKeepAbove(bool above) override { m_state.keepAbove = above; }
    void ScreenPosition(int* x, int* y) const override;
    bool GetFrameExtents(FrameExtents* extents) override;

    // A live reference, not a snapshot: later setters change it, and it dies with the surface.
    const SurfaceState& State() const { return m_state; }
    void Deliver(const InputEvent& event);

private:
    SurfaceState m_state;
    SurfaceSink* m_sink;
};

}  // namespace display::headless
