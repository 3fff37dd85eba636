// Named points where the layer can be told to fail, so that every failure
// branch of the program is reachable from a test. Names are "RenderFile",
// "Run", "SetNotifyWindow", "get_Visible", "QueryInterface:<interface>",
// "CoCreateInstance:<class>" and the like; a layer call asks CheckFault with
// its name and returns the injected code when one is set.
#pragma once

#include <string_view>

#include "platform/com/ComResults.h"

namespace com {
// S_OK when no fault is set for `name`; otherwise the injected code (and a
// one-shot fault is used up).
HRESULT CheckFault(std::string_view name);
}  // namespace com
