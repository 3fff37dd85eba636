/*
 * Sends debug lines to GLib's log and, while a test has capture on, keeps a copy of each in one
 * process-wide list. A mutex guards the switch and the list together, so lines may come from
 * several threads.
 */
#include "platform/system/DebugLog.h"

#include <glib.h>

#include <mutex>

namespace {

struct Capture {
    std::mutex mutex;
    bool on = false;
    std::vector<std::string> lines;
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

}  // namespace

void OutputDebugStringA(const char* text) {
    if (!text) return;
    std::string line(text);
    // Callers end their lines with "\n" as they would for a debugger; the log
    // adds its own.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // The text is an argument, not the format, so a percent sign in a path prints as it stands.
    g_log("tonecast", G_LOG_LEVEL_DEBUG, "%s", line.c_str());
    Capture& capture = TheCapture();
    std::lock_guard lock(capture.mutex);
    if (capture.on) capture.lines.push_back(std::move(line));
}

namespace sys::testing {

void CaptureDebugLog(bool on) {
    Capture& capture = TheCapture();
    std::lock_guard lock(capture.mutex);
    capture.on = on;
    if (on) capture.lines.clear();
}

std::vector<std::string> CapturedDebugLines() {
    Capture& capture = TheCapture();
    std::lock_guard lock(capture.mutex);
    return capture.lines;
}

}  // namespace sys::testing
