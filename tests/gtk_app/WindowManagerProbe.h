// The X server as the window manager and other clients see it, through a
// connection of its own (GDK's event queue is left alone): whether a window
// manager runs, a round trip through it, which of our windows are mapped, a
// window's outer frame and icon property, the work area.
#pragma once

#include <vector>

#include "platform/win/Window.h"

// Xlib's headers define names (FocusIn, None...) that clash with ours; an X
// window is its XID.
using Window = unsigned long;
constexpr Window kNoWindow = 0;
typedef struct _XDisplay Display;

class WindowManagerProbe {
public:
    WindowManagerProbe();
    ~WindowManagerProbe();
    WindowManagerProbe(const WindowManagerProbe&) = delete;
    WindowManagerProbe& operator=(const WindowManagerProbe&) = delete;

    // A window manager names its check window on the root.
    bool Running() const;
    // Returns once the window manager has handled everything asked of it
    // before (maps included): it answers a frame request in order.
    bool Settle();
    // Our top-level X windows that the server shows (the window manager's
    // frames hold them), from GDK's list of our windows.
    static std::vector<Window> OurToplevels();
    std::vector<Window> Viewable(const std::vector<Window>& windows) const;
    // The rectangle of the window with the frame the window manager drew.
    bool OuterRect(Window window, RECT* outer) const;
    RECT WorkArea() const;
    // _NET_WM_ICON: each picture's width and height, then its ARGB pixels.
    std::vector<long> IconProperty(Window window) const;
    Window ActiveWindow() const;

private:
    bool Cardinals(Window window, const char* property, std::vector<long>& values) const;
    Display* m_x = nullptr;
};

// The X window of a mapped GTK window of ours with this title, or kNoWindow.
Window XidOfTitle(const char* title);
