// Steps on the program's other top-level windows (the preview window of a
// clip with pictures), which a script names by their captions.
#include <string>

#include "driver/Driver.h"
#include "driver/WindowText.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"

namespace {

// A caption that ends in '*' names every caption that begins with the rest.
bool CaptionMatches(const std::string& caption, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '*') return caption.starts_with(pattern.substr(0, pattern.size() - 1));
    return caption == pattern;
}

HWND FindVisibleWindow(const std::string& pattern) {
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        if (IsWindowVisible(top) && CaptionMatches(WindowText(top), pattern)) return top;
    }
    return nullptr;
}

}  // namespace

HWND Driver::WindowByCaption(const ScriptStep& step, const std::string& caption) {
    HWND window = FindVisibleWindow(caption);
    if (window == nullptr) Fail(step, "no window \"" + caption + "\" is showing");
    return window;
}

void Driver::RunRightClickWindow(const ScriptStep& step) {
    if (HWND window = WindowByCaption(step, step.args[0])) RightClick(window);
}

void Driver::RunExpectWindow(const ScriptStep& step) {
    const std::string& expected = step.args[1];
    if (expected != "0" && expected != "1") {
        Fail(step, "expected 0 or 1");
        return;
    }
    const bool showing = FindVisibleWindow(step.args[0]) != nullptr;
    if (showing != (expected == "1")) Fail(step, showing ? "the window is showing" : "no such window is showing");
}

void Driver::RunScreenshotWindow(const ScriptStep& step) {
    HWND window = WindowByCaption(step, step.args[0]);
    if (window != nullptr && !win::testing::SaveScreenshotPng(window, step.args[1]))
        Fail(step, "could not write " + step.args[1]);
}
