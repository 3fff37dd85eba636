// While it lives, message boxes that appear are recorded and answered with
// Enter once their loop runs, so that code which shows a box can be tested.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Window.h"

struct RecordedBox {
    std::string caption;
    std::string text;
    unsigned type = 0;
};

class BoxAnswerer {
public:
    // Records into its own `boxes`, or into `into`.
    BoxAnswerer() : BoxAnswerer(boxes) {}
    explicit BoxAnswerer(std::vector<RecordedBox>& into);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<RecordedBox> boxes;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<RecordedBox>& m_into;
    HWND m_timerWindow = nullptr;
    HWND m_showing = nullptr;
};
