// The debug log: messages for developers, never shown to the user. They go to
// GLib's log at debug level in the domain "tonecast" (G_MESSAGES_DEBUG=tonecast
// shows them).
#pragma once

#include <string>
#include <vector>

void OutputDebugStringA(const char* text);

namespace sys::testing {
// While on, every line is also kept so that a test can look at it; turning
// capture on clears what was kept before.
void CaptureDebugLog(bool on);
std::vector<std::string> CapturedDebugLines();
}  // namespace sys::testing
