#pragma once

#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessState.h"

namespace display::headless {

class HeadlessSurface final : public Surface {
public:
    HeadlessSurface(const SurfaceOptions& options, SurfaceSink* sink);

    void setTitle(const std::string& title) override { m_state.title = title; }
    void setVisible(bool visible) override { m_state.visible = visible; }
    void setGeometry(int x, int y, int width, int height) override;
    void present(const std::uint32_t* pixels, int width, int height, int stride, int dirtyX, int dirtyY,
                 int dirtyWidth, int dirtyHeight) override;
    void setCursor(const CursorImage& cursor) override;
    void setIcon(const std::uint32_t* argb, int width, int height) override;
    void setModal(bool modal) override { m_state.modal = modal; }
    void minimize() override { m_state.minimized = true; }
    void raise() override;
    void screenPosition(int* x, int* y) const override;

    const SurfaceState& state() const { return m_state; }
    void deliver(const InputEvent& event);

private:
    SurfaceState m_state;
    SurfaceSink* m_sink;
};

}  // namespace display::headless
