// The benches run in a fresh home folder, so that their figures do not
// depend on the settings and folders of whoever runs them. The caches
// (GStreamer's plugin registry, fontconfig's) stay those of the real home, as
// they are on every start of the program after its first; without them each
// run would time a first start that rebuilds the plugin registry.
#pragma once

#include <cstdlib>
#include <string>

// Call before the fresh home replaces HOME.
inline void KeepRealCaches() {
    if (std::getenv("XDG_CACHE_HOME") != nullptr) return;
    if (const char* home = std::getenv("HOME")) setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
}
