// How a run picks its display. TONECAST_DISPLAY=headless: headless.
// TONECAST_DISPLAY=gtk: gtk, or headless (with a debug line) when GTK cannot
// open a display. Unset or empty: gtk when DISPLAY or WAYLAND_DISPLAY is set
// and GTK opens it, headless otherwise.
#pragma once

#include <memory>

#include "platform/display/Display.h"

namespace display {

// A new backend chosen from the environment as it is now.
std::unique_ptr<Backend> CreateBackendFromEnvironment();

}  // namespace display
