// The debug log: messages for developers, never shown to the user. They go to
// GLib's log at debug level in the domain "tonecast" (G_MESSAGES_DEBUG=tonecast
// shows them), one line each, as "SUBSYSTEM: TEXT".
//
// Every part of the layer and of the program writes through sys::DebugLog (or
// DebugLogF), naming the subsystem that found what it reports: "afx", "app"
// (the program's TRACE), "audio" (the sound server's cards add "server: " to
// the text), "com", "display", "fluidsynth", "gdi", "media", "midi",
// "settings", "system", "win".
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace sys {

// A trailing line break in `text` is dropped: the log ends each line itself.
void DebugLog(std::string_view subsystem, std::string_view text);
// The same line, printf-style, for callers that format numbers and handles.
void DebugLogF(std::string_view subsystem, const char* format, ...) __attribute__((format(printf, 2, 3)));
// For printf-style functions of other layers that hand their arguments on.
void DebugLogV(std::string_view subsystem, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

}  // namespace sys

// What a Windows program calls: the text becomes a line as it is, with no
// subsystem in front.
void OutputDebugStringA(const char* text);
