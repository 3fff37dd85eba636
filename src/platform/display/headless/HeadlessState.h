// What a headless surface was told, for tests of the window system to look
// at. Only the headless backend has these; a gtk surface has none.
#pragma once

#include <string>

#include "platform/display/Display.h"

namespace display::headless {

struct SurfaceState {
    SurfaceOptions options;  // as created
    std::string title;
    bool visible = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The last cursor: a theme name, or a picture of this size and hot spot.
    std::string cursorThemeName;
    int cursorWidth = 0;
    int cursorHeight = 0;
    int cursorHotX = 0;
    int cursorHotY = 0;
    int iconWidth = 0;
    int iconHeight = 0;
    bool modal = false;
    bool minimized = false;
    bool keepAbove = false;
    int raiseCount = 0;
    // Whether the surface was ever shown since it was made.
    bool everVisible = false;
    int presentCount = 0;
    // The framebuffer and dirty part of the last present.
    const std::uint32_t* pixels = nullptr;
    int stride = 0;
    int dirtyX = 0;
    int dirtyY = 0;
    int dirtyWidth = 0;
    int dirtyHeight = 0;
};

// Null when `surface` is not a headless surface.
const SurfaceState* StateOf(const Surface* surface);
// Hands `event` to the surface's sink as the desktop would. False when
// `surface` is not a headless surface.
bool DeliverInput(Surface* surface, const InputEvent& event);

// The headless desktop's work area: the screen less a 32-pixel panel along
// its top edge, until a test sets another.
void SetWorkArea(int x, int y, int width, int height);
void ResetWorkArea();

// The frame a window manager would put around decorated surfaces; none
// (as with no window manager) until a test sets one.
void SetFrameExtents(const FrameExtents& extents);
void ResetFrameExtents();

// Times any headless backend rang the bell.
int BellCount();
void ResetBellCount();

}  // namespace display::headless
