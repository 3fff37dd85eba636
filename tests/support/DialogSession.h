// Runs a dialog modally, as the program does, and lets a test act while it
// is up. Message boxes that appear are recorded and answered with OK. A
// watchdog ends a session that hangs.
#pragma once

#include <functional>
#include <vector>

#include "platform/afx/Afx.h"
#include "support/loop/BoxAnswerer.h"

class DialogSession {
public:
    // `whileShown` runs once the dialog is visible and painted; it must end
    // the dialog (a key, the close request) or the watchdog will.
    int Run(CDialog& dialog, const std::function<void(CDialog&)>& whileShown, int timeoutMs = 15000);

    std::vector<RecordedBox> boxes;
    bool timedOut = false;
};
