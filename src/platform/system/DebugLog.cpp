/*
 * Forms each line as "subsystem: text", hands it to GLib and, while capture is on, also keeps it
 * in the capture's list. The printf-style calls format their text first and then go through
 * DebugLog, as does OutputDebugStringA.
 */
#include "platform/system/DebugLog.h"

#include <glib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/system/Seams.h"

namespace sys::detail {

DebugCapture& TheDebugCapture() {
    static DebugCapture capture;
    return capture;
}

}  // namespace sys::detail

namespace sys {

void DebugLog(std::string_view subsystem, std::string_view text) {
    std::string line;
    if (!subsystem.empty()) {
        line.reserve(subsystem.size() + 2 + text.size());
        line.append(subsystem).append(": ");
    }
    // Callers may end their lines with "\n" as they would for a debugger.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    line.append(text);
    g_log("tonecast", G_LOG_LEVEL_DEBUG, "%s", line.c_str());
    sys::detail::DebugCapture& capture = sys::detail::TheDebugCapture();
    // Locked only after g_log has returned, so a GLib log handler that itself logs through here
    // does not wait on this mutex.
    std::lock_guard lock(capture.mutex);
    if (capture.on) capture.lines.push_back(std::move(line));
}

void DebugLogV(std::string_view subsystem, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This pass only measures, and uses up the copy so that args stays fresh for the second. "%d"
    // with 42 needs 2: the string holds 2, and the terminator goes where std::string keeps its
    // own.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        // A format the C library refuses is still worth a line: it says where.
        DebugLog(subsystem, format);
        return;
    }
    std::string text(static_cast<size_t>(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    DebugLog(subsystem, text);
}

void DebugLogF(std::string_view subsystem, const char* format, ...) {
    va_list args;
    va_start(args, format);
    DebugLogV(subsystem, format, args);
    va_end(args);
}

}  // namespace sys

void OutputDebugStringA(const char* text) {
    if (text) sys::DebugLog({}, text);
}
