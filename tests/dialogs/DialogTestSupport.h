// Shared pieces of the dialog tests: in-code templates, a dialog procedure
// that records commands, and a fixture that cleans up after it (steps run
// inside nested loops and the watchdog come from the shared test support).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Gdi.h"
#include "platform/win/Menu.h"
#include "platform/win/Testing.h"
#include "support/loop/RunSoon.h"
#include "support/loop/Watchdog.h"

namespace dialog_tests {

DialogItemTemplate Item(int id, const char* cls, const char* text, DWORD style, short x, short y, short cx, short cy);
DialogTemplate DialogWith(std::vector<DialogItemTemplate> items, DWORD extraStyle = 0);

// What the recording dialog procedure saw.
struct Recorder {
    std::vector<int> commands;         // LOWORD(wParam) of every WM_COMMAND BN_CLICKED
    std::vector<HWND> commandSenders;  // their lParam
    std::vector<UINT> sysCommands;     // WM_SYSCOMMAND ids, low four bits cleared
    int endOnCommand = 0;              // EndDialog(id) when this command arrives (0: never)
};
// DLGPROC whose init parameter is a Recorder*.
INT_PTR RecordingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A visible modeless dialog, active, destroyed at tear-down.
    HWND Show(const DialogTemplate& tmpl, Recorder* recorder = nullptr);
    // A plain visible top-level window, destroyed at tear-down.
    HWND MakeOwner();

    std::vector<HWND> m_windows;
};

}  // namespace dialog_tests
