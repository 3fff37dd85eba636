// How a run picks its display. TONECAST_DISPLAY=headless: headless, and only
// then. Otherwise (gtk, unset or empty) a real window: gtk when GTK opens the
// display that DISPLAY or WAYLAND_DISPLAY names, and no backend at all when
// none answers, so that the program can say so rather than run unseen. Any
// other value is reported on the debug log and chosen as if unset.
#pragma once

#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace display {

// The backend the environment asks for, or null when no display answers;
// `failure` then says why, and how to run without a window.
std::unique_ptr<Backend> OpenBackendFromEnvironment(std::string* failure);

// As OpenBackendFromEnvironment, but headless (with a debug line) where no
// display answers: for callers that run either way, as tests that skip
// themselves without a screen do.
std::unique_ptr<Backend> CreateBackendFromEnvironment();

}  // namespace display
