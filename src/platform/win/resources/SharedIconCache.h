// Icons and cursors loaded by id are shared: one handle per resource and
// size, created on first use and kept for the life of the program, as
// Windows keeps shared icons. DestroyIcon on one of them must not take it
// away from the other windows that use it.
#pragma once

#include "platform/win/resources/ResourceRegistry.h"

namespace win::resources::detail {

enum class SharedKind { SystemIcon, SystemCursor, ProgramIcon, ProgramCursor };

// The shared handle of `resource` at cx x cy (0 x 0: every image it has),
// created if there is none yet or if the one there was destroyed anyway.
HICON SharedIcon(SharedKind kind, int id, int cx, int cy, const IconResource& resource);

// Destroys the handles made from a resource that is being replaced.
void ForgetSharedIcons(SharedKind kind, int id);

// What a shared handle was made from; false for any other handle.
bool DescribeSharedIcon(HICON icon, SharedKind* kind, int* id);

}  // namespace win::resources::detail
