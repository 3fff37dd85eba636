// Shared pieces of the framework's tests: a plain window class whose
// procedure records what reaches it, steps run from a timer inside a nested
// loop, and a watchdog that ends every loop when a test hangs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/afx/Afx.h"

namespace afx_tests {

// Messages that reached the plain window's own procedure.
std::vector<UINT>& PlainProcMessages();
// A window of a class whose procedure records into PlainProcMessages and
// answers WM_USER + 100 with 1234. Top-level unless parent is given.
HWND CreatePlainWindow(HWND parent = nullptr, int id = 0);
constexpr UINT kPlainAnswerMessage = WM_USER + 100;
constexpr LRESULT kPlainAnswer = 1234;

// Runs `step` from a timer inside whatever loop is running, `ms` from now.
void RunSoon(std::function<void()> step, int ms = 20);

// Fails the test and ends the modal loops when it fires.
class Watchdog {
public:
    explicit Watchdog(int ms = 5000);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    UINT_PTR m_timer = 0;
};

// Registers the standard controls, and at the end destroys the windows made
// with CreatePlainWindow and drops what the test left pending.
class AfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace afx_tests
