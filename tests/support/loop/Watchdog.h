// Fails the test when the loop it runs in does not end in time, and then
// ends what holds the loop (a mouse capture or menu, the modal dialogs, the
// outer loop), so that a hang fails one test instead of blocking the run.
#pragma once

#include "platform/win/Window.h"

class Watchdog {
public:
    explicit Watchdog(int ms = 5000);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    UINT_PTR m_timer = 0;
};
