// The media graphs' video window: a child of the player's window that paints
// the latest decoded frame scaled to its client area (internal).
#pragma once

namespace win::core {

// Installs the window system's video window host for the media graphs.
void InstallVideoWindowHost();

}  // namespace win::core
