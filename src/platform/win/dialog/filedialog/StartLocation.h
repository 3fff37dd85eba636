// Where a file dialog starts: the folder it shows and the name it proposes.
#pragma once

#include <string>

namespace win::filedialog {

struct StartLocation {
    std::string folder;  // absolute and existing
    std::string name;    // empty when there is none to propose
};

// `fileField` is lpstrFile as the program filled it: a name, a path, a
// wildcard such as "*.*" (which is not a name) or empty. A folder in it wins
// over `initialDir`, as on Windows; an empty, "." or missing folder falls
// back to the current folder.
StartLocation ResolveStartLocation(const char* fileField, const char* initialDir);

}  // namespace win::filedialog
