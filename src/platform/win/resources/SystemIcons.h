// The system's icons (IDI_APPLICATION, IDI_HAND, IDI_EXCLAMATION,
// IDI_ASTERISK, IDI_QUESTION), drawn once in code at 32 x 32 and 16 x 16.
#pragma once

#include "platform/win/resources/ResourceRegistry.h"

namespace win::resources::detail {

// Null for an id that is no system icon.
const IconResource* FindSystemIcon(int id);

}  // namespace win::resources::detail
