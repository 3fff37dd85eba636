// What the window core asks of the resources: the program's icon for every
// top-level and the theme names of the system cursors. One step of the
// program's start-up.
#pragma once

namespace win::resources {

void InstallResourceHooks();

}  // namespace win::resources
