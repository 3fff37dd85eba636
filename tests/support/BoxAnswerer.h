// While it lives, message boxes that appear are recorded and answered with
// Enter once their loop runs, so that code which shows a box outside a dialog
// session can be tested.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Window.h"
#include "support/DialogSession.h"

class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<RecordedBox> boxes;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_timerWindow = nullptr;
    HWND m_showing = nullptr;
};
