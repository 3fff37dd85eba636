#include "platform/system/DebugLog.h"

#include <glib.h>

#include <string>

#include "platform/system/Seams.h"

namespace sys::detail {

DebugCapture& TheDebugCapture() {
    static DebugCapture capture;
    return capture;
}

}  // namespace sys::detail

void OutputDebugStringA(const char* text) {
    if (!text) return;
    std::string line(text);
    // Callers end their lines with "\n" as they would for a debugger; the log
    // adds its own.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    g_log("tonecast", G_LOG_LEVEL_DEBUG, "%s", line.c_str());
    sys::detail::DebugCapture& capture = sys::detail::TheDebugCapture();
    std::lock_guard lock(capture.mutex);
    if (capture.on) capture.lines.push_back(std::move(line));
}
