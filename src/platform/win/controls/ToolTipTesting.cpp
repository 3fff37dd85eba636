/*
 * Answers each query with a fresh FindShownToolTip lookup, as the whole view or the text alone,
 * and gives nullopt when no tip is on the screen.
 */
#include "platform/win/ToolTipTesting.h"
#include "platform/win/controls/ToolTipControl.h"

namespace win::testing {

std::optional<ToolTipView> VisibleToolTip() {
    std::optional<controls::ShownToolTip> shown = controls::FindShownToolTip();
    if (!shown) return std::nullopt;
    return ToolTipView{shown->window, shown->text, shown->screenRect};
}

std::optional<std::string> VisibleToolTipText() {
    std::optional<controls::ShownToolTip> shown = controls::FindShownToolTip();
    if (!shown) return std::nullopt;
    return shown->text;
}

}  // namespace win::testing
