// The system's cursors: each has the desktop theme's name for its shape and
// a 32 x 32 picture with a hot spot, for the headless display and for a
// desktop whose theme lacks the shape.
#pragma once

#include "platform/win/resources/ResourceRegistry.h"

namespace win::resources::detail {

struct SystemCursor {
    const char* themeName = nullptr;
    IconResource resource;
};

// Null for an id that is no system cursor.
const SystemCursor* FindSystemCursor(int id);

}  // namespace win::resources::detail
