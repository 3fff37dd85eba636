/*
 * Plays the desktop for tests: it makes surfaces that record their calls, and answers for the work
 * area, frame and bell from variables at file scope. These are shared by all headless backends in
 * the process, so a test that changes one has to reset it or later tests see the change.
 */
#include "platform/display/headless/HeadlessBackend.h"

#include <atomic>

#include "platform/display/headless/HeadlessSurface.h"

namespace display::headless {

namespace {
std::atomic<int> g_bellCount{0};

constexpr int kPanelHeight = 32;
struct Area {
    int x, y, width, height;
};
// Starts as 0, 32, 1280 x 992: the panel takes 32 of the 1024 rows. ResetWorkArea repeats these
// values, so change both together.
Area g_workArea{0, kPanelHeight, HeadlessBackend::kScreenWidth, HeadlessBackend::kScreenHeight - kPanelHeight};
bool g_framed = false;
FrameExtents g_frameExtents;
}  // namespace

// Leaves extents untouched while no frame is set; null is allowed when only the answer matters.
bool FramedSurfaces(FrameExtents* extents) {
    if (g_framed && extents) *extents = g_frameExtents;
    return g_framed;
}

void SetFrameExtents(const FrameExtents& extents) {
    g_frameExtents = extents;
    g_framed = true;
}

void ResetFrameExtents() {
    g_frameExtents = FrameExtents{};
    g_framed = false;
}

std::unique_ptr<Surface> HeadlessBackend::CreateSurface(const SurfaceOptions& options, SurfaceSink* sink) {
    return std::make_unique<HeadlessSurface>(options, sink);
}

void HeadlessBackend::Bell() { ++g_bellCount; }

void HeadlessBackend::ScreenSize(int* width, int* height) const {
    if (width) *width = kScreenWidth;
    if (height) *height = kScreenHeight;
}

void HeadlessBackend::WorkArea(int* x, int* y, int* width, int* height) const {
    if (x) *x = g_workArea.x;
    if (y) *y = g_workArea.y;
    if (width) *width = g_workArea.width;
    if (height) *height = g_workArea.height;
}

void SetWorkArea(int x, int y, int width, int height) { g_workArea = Area{x, y, width, height}; }

void ResetWorkArea() {
    g_workArea = Area{0, kPanelHeight, HeadlessBackend::kScreenWidth, HeadlessBackend::kScreenHeight - kPanelHeight};
}

// A null surface gives null too, since dynamic_cast passes it through.
const SurfaceState* StateOf(const Surface* surface) {
    const auto* headless = dynamic_cast<const HeadlessSurface*>(surface);
    return headless ? &headless->State() : nullptr;
}

bool DeliverInput(Surface* surface, const InputEvent& event) {
    auto* headless = dynamic_cast<HeadlessSurface*>(surface);
    if (!headless) return false;
    headless->Deliver(event);
    // True even when the surface has no sink and the event was dropped.
    return true;
}

int BellCount() { return g_bellCount; }

void ResetBellCount() { g_bellCount = 0; }

}  // namespace display::headless
