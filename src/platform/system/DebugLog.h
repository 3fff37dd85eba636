// The debug log: messages for developers, never shown to the user. They go to
// GLib's log at debug level in the domain "tonecast" (G_MESSAGES_DEBUG=tonecast
// shows them).
#pragma once

void OutputDebugStringA(const char* text);
