// What tests and the driver use to see the tooltip a person would see now.
#pragma once

#include <optional>
#include <string>

#include "platform/win/Window.h"

namespace win::testing {

// The tooltip on the screen, if any: its window (a top-level with its own
// framebuffer), its text and where it is on the screen.
struct ToolTipView {
    HWND window = nullptr;
    std::string text;
    RECT screenRect;
};
std::optional<ToolTipView> VisibleToolTip();
std::optional<std::string> VisibleToolTipText();

}  // namespace win::testing
