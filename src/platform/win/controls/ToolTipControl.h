// The "tooltips_class32" class: a small popup, owned by the tools' top-level
// window, that shows a tool's text once the pointer has rested over the tool.
// The tool's window relays its mouse messages with TTM_RELAYEVENT.
#pragma once

#include <optional>
#include <string>

#include "platform/win/Window.h"

namespace win::controls {

struct ShownToolTip {
    HWND window = nullptr;
    std::string text;
    RECT screenRect;
};
// The tip that is on the screen now, if any.
std::optional<ShownToolTip> FindShownToolTip();
// The text a tip would show for `window` (its first tool), empty for none:
// what a screen reader reads as the window's description.
std::string ToolTipTextFor(HWND window);

}  // namespace win::controls
