// Timers: a tick is due when its interval has passed; WM_TIMER is produced
// only when nothing else waits, and ticks missed while busy merge into one.
#pragma once

#include "platform/win/Window.h"

namespace win::core {

bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
// Milliseconds until the next tick falls due (0 if one is due), -1 if none.
int MsUntilNextTimer();
void KillTimersOf(HWND hwnd);

}  // namespace win::core
