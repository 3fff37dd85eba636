/*
 * Records what a surface is told instead of drawing it: calls end up in m_state, which tests read
 * through StateOf. Input runs the other way, from DeliverInput through Deliver to the sink.
 */
#include "platform/display/headless/HeadlessSurface.h"

#include "platform/display/headless/HeadlessBackend.h"

namespace display::headless {

HeadlessSurface::HeadlessSurface(const SurfaceOptions& options, SurfaceSink* sink) : m_sink(sink) {
    m_state.options = options;
    m_state.title = options.title;
    m_state.x = options.x;
    m_state.y = options.y;
    m_state.width = options.width;
    m_state.height = options.height;
}

void HeadlessSurface::SetGeometry(int x, int y, int width, int height) {
    m_state.x = x;
    m_state.y = y;
    m_state.width = width;
    m_state.height = height;
}

void HeadlessSurface::Present(const std::uint32_t* pixels, int, int, int stride, int dirtyX, int dirtyY, int dirtyWidth,
                              int dirtyHeight) {
    ++m_state.presentCount;
    // Only the pointer is kept, not the pixels, so it is good only as long as the caller's
    // framebuffer lives.
    m_state.pixels = pixels;
    m_state.stride = stride;
    m_state.dirtyX = dirtyX;
    m_state.dirtyY = dirtyY;
    m_state.dirtyWidth = dirtyWidth;
    m_state.dirtyHeight = dirtyHeight;
}

void HeadlessSurface::SetCursor(const CursorImage& cursor) {
    m_state.cursorThemeName = cursor.themeName;
    // A theme name wins over a picture; size and hot spot are then zeroed so that nothing of an
    // earlier picture cursor stays behind.
    const bool picture = cursor.themeName.empty();
    m_state.cursorWidth = picture ? cursor.width : 0;
    m_state.cursorHeight = picture ? cursor.height : 0;
    m_state.cursorHotX = picture ? cursor.hotX : 0;
    m_state.cursorHotY = picture ? cursor.hotY : 0;
}

void HeadlessSurface::SetIcon(const std::uint32_t*, int width, int height) {
    m_state.iconWidth = width;
    m_state.iconHeight = height;
}

void HeadlessSurface::Raise() {
    // Raising brings a minimized window back, as the desktop does.
    m_state.minimized = false;
    ++m_state.raiseCount;
}

void HeadlessSurface::ScreenPosition(int* x, int* y) const {
    if (x) *x = m_state.x;
    if (y) *y = m_state.y;
}

bool HeadlessSurface::GetFrameExtents(FrameExtents* extents) {
    // Popups and undecorated surfaces have no frame even when a test has set one, and extents
    // stays as it was.
    if (!m_state.options.decorated || m_state.options.popup) return false;
    return FramedSurfaces(extents);
}

void HeadlessSurface::Deliver(const InputEvent& event) {
    // Keep this call last: a sink may destroy the surface while handling the event.
    if (m_sink) m_sink->OnInput(event);
}

}  // namespace display::headless
