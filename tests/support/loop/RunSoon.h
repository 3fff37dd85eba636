// Runs a step from a timer inside whatever loop is running (a modal
// dialog's, a menu's, a message box's), so that a test can act while that
// loop holds the call.
#pragma once

#include <functional>

void RunSoon(std::function<void()> step, int ms = 20);
// Kills the timers of steps that have not run, so that a step one test left
// behind cannot fire in the next.
void DropPendingSteps();
