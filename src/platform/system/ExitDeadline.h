// A last resort for a program whose loop is held up for good: a call into a
// sound server that hangs (stopped, frozen) can block the thread that would
// end the program. Past an armed deadline the process ends at once, after a
// line on standard error, with status 1. Nothing the user keeps is lost by
// that: the recording's header is kept up to date through its own
// descriptor, and settings are never written on these ways out.
//
// One process-wide deadline (the alarm timer); an earlier one always wins.
#pragma once

namespace sys {

// From the loop's thread: ends the process `seconds` from now unless it is
// disarmed first.
void ArmExitDeadline(unsigned seconds);
// Takes back what ArmExitDeadline armed; a deadline armed by a quit signal
// stays.
void DisarmExitDeadline();
// From a signal handler (async-signal-safe): the program is being asked to
// end, and must do so within `seconds`.
void ArmExitDeadlineFromSignal(unsigned seconds);

}  // namespace sys
