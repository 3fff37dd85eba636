// A display with no screen: surfaces only remember what they were told, the
// clipboard lives in memory and the screen is 1280 x 1024, with a panel along
// its top edge that windows are kept off (tests may move it, see
// HeadlessState.h).
#pragma once

#include "platform/display/Display.h"

namespace display::headless {

class HeadlessBackend final : public Backend {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    std::string Name() const override { return "headless"; }
    std::unique_ptr<Surface> CreateSurface(const SurfaceOptions& options, SurfaceSink* sink) override;
    void Bell() override;
    void SetClipboardText(const std::string& utf8) override { m_clipboard = utf8; }
    std::string ClipboardText() override { return m_clipboard; }
    void ScreenSize(int* width, int* height) const override;
    void WorkArea(int* x, int* y, int* width, int* height) const override;

private:
    std::string m_clipboard;
};

// The frame a test set for decorated surfaces (SetFrameExtents); false while
// none is set.
bool FramedSurfaces(FrameExtents* extents);

}  // namespace display::headless
