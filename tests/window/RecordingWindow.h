// A tiny window class for the window core's tests: it records every message
// it gets, lets the test answer any message itself, and passes the rest to
// DefWindowProcA.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/display/headless/HeadlessState.h"
#include "platform/win/Gdi.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"

namespace window_test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Answers a message instead of DefWindowProcA when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class RecordingWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window of the recording class, 100 x 80 unless told.
    HWND MakeTop(DWORD style = WS_OVERLAPPED | WS_VISIBLE, int width = 100, int height = 80, HWND owner = nullptr);
    HWND MakeChild(HWND parent, int x, int y, int width, int height, DWORD style = WS_VISIBLE, int id = 0);

    // The messages `message` in the order they arrived (at `hwnd` only, when given).
    std::vector<Received> Got(UINT message, HWND hwnd = nullptr) const;
    std::vector<HWND> WindowsThatGot(UINT message) const;
    std::vector<UINT> MessagesOf(HWND hwnd, std::initializer_list<UINT> ofInterest) const;
    void ClearLog();
    // Runs the loop for a while (timers and painting included).
    void PumpFor(int milliseconds);

    std::vector<HWND> m_tops;
};

// The recording class's proc, for tests that register a class of their own.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

extern Handler g_handler;
extern std::vector<Received> g_log;

// What the headless display was told of the top-level window `top` (an empty
// state, and a test failure, when it has no surface).
const display::headless::SurfaceState& SurfaceOf(HWND top);

}  // namespace window_test
