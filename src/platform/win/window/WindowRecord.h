// What the window system keeps for each class and each window. Only the
// window core sees these records; everyone else holds handles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/win/Window.h"
#include "platform/win/gdi/Region.h"
#include "platform/win/window/InputRouting.h"

namespace win::core {

struct WindowClassRecord {
    WNDCLASSA info;  // lpszClassName points at `name`, lpszMenuName is dropped
    std::string name;
    ATOM atom = 0;
};

// The pixels and the desktop surface of a top-level window.
struct TopLevelFrame {
    std::vector<DWORD> pixels;
    int width = 0;
    int height = 0;
    std::unique_ptr<TopLevelSink> sink;
    std::unique_ptr<display::Surface> surface;
    bool minimized = false;
    HCURSOR shownCursor = nullptr;
    bool cursorShown = false;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassRecord> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;       // children only
    HWND owner = nullptr;        // top-levels only
    std::vector<HWND> children;  // creation order; the first is on top
    std::string text;
    RECT rect;      // in the parent's client coordinates; top-levels in screen coordinates
    Region update;  // client coordinates
    bool erasePending = false;
    std::vector<unsigned char> extraBytes;
    LONG_PTR userData = 0;
    HFONT font = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HINSTANCE instance = nullptr;
    bool destroying = false;
    std::unique_ptr<TopLevelFrame> frame;  // top-levels only

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

}  // namespace win::core
