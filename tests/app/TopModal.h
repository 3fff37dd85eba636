// Acting in a modal dialog that the program opens itself: the step runs
// from a timer once the top modal window has the given caption, inside
// whatever loop holds the call that opened it.
#pragma once

#include <functional>
#include <string>

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "support/loop/RunSoon.h"

inline std::string CaptionOf(HWND hwnd) {
    char text[128] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Waits for the dialog until DropPendingSteps; the step gets its window.
inline void WhenTopModalIs(const std::string& caption, std::function<void(HWND)> step) {
    RunSoon([caption, step] {
        HWND top = GetTopModalWindow();
        if (top != nullptr && IsWindowVisible(top) && CaptionOf(top) == caption) {
            step(top);
            return;
        }
        WhenTopModalIs(caption, step);
    });
}
