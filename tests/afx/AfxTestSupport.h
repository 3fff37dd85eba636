// Shared pieces of the framework's tests: a plain window class whose
// procedure records what reaches it, and a fixture that cleans up after it
// (steps run soon and the watchdog come from the shared test support).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/Afx.h"
#include "support/loop/RunSoon.h"
#include "support/loop/Watchdog.h"

namespace afx_tests {

// Messages that reached the plain window's own procedure.
std::vector<UINT>& PlainProcMessages();
// A window of a class whose procedure records into PlainProcMessages and
// answers WM_USER + 100 with 1234. Top-level unless parent is given.
HWND CreatePlainWindow(HWND parent = nullptr, int id = 0);
constexpr UINT kPlainAnswerMessage = WM_USER + 100;
constexpr LRESULT kPlainAnswer = 1234;

// Registers the standard controls, and at the end destroys the windows made
// with CreatePlainWindow and drops what the test left pending.
class AfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace afx_tests
