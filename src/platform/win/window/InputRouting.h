// The display's input turned into window messages: mouse input to the window
// under the pointer (or the capture), keys and text to the focus window.
#pragma once

#include <deque>

#include "platform/display/Display.h"
#include "platform/win/Window.h"

namespace win::core {

// The sink given to each top-level window's surface: input is queued and
// turned into messages when a loop takes it.
class TopLevelSink final : public display::SurfaceSink {
public:
    explicit TopLevelSink(HWND top) : m_top(top) {}
    void OnInput(const display::InputEvent& event) override;
    bool AcceptsDrop(int x, int y) override;

private:
    HWND m_top;
};

void CookInput(HWND top, const display::InputEvent& event, std::deque<MSG>& out);

// The deepest visible window under a point given in `top`'s client
// coordinates, asking each candidate with WM_NCHITTEST.
HWND HitTest(HWND top, POINT clientPt, LRESULT* hitCode);

// The top-level window the pointer was last over, and where it was.
HWND PointerTopLevel();
POINT PointerScreenPos();
// The window under the pointer by the last mouse input.
HWND WindowUnderPointer();
void SetTrackedLeaveWindow(HWND hwnd);
void ForgetWindowInInput(HWND hwnd);

short KeyStateOf(int vk);

}  // namespace win::core
