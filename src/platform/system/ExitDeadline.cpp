/*
 * Keeps one deadline on the process's alarm timer; when it fires, SIGALRM's handler ends the
 * process. Once a signal handler has armed it, a flag makes later arming keep the sooner deadline
 * and disarming do nothing.
 */
#include "platform/system/ExitDeadline.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/system/Seams.h"

namespace sys {

volatile sig_atomic_t detail::g_exitArmedBySignal = 0;

namespace {

using detail::g_exitArmedBySignal;

// Keeps to write and _exit, which are async-signal-safe; exit would run atexit handlers, which
// could block again.
void OnDeadline(int) {
    static const char kLine[] = "tonecast: the program did not end in time (a sound server that hangs?); it ends now\n";
    ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)ignored;
    _exit(1);
}

void InstallHandler() {
    struct sigaction action {};
    action.sa_handler = OnDeadline;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
}

// An alarm already set for sooner stays.
void ArmNoLaterThan(unsigned seconds) {
    // With 3 seconds left and 10 asked for, alarm(10) returns 3, so 3 is set again. A result of 0
    // means none was pending.
    const unsigned previous = alarm(seconds);
    if (previous != 0 && previous < seconds) alarm(previous);
}

}  // namespace

void ArmExitDeadline(unsigned seconds) {
    InstallHandler();
    if (g_exitArmedBySignal) {
        ArmNoLaterThan(seconds);
        return;
    }
    alarm(seconds);
}

void DisarmExitDeadline() {
    if (!g_exitArmedBySignal) alarm(0);
}

void ArmExitDeadlineFromSignal(unsigned seconds) {
    // sigaction and alarm are async-signal-safe.
    InstallHandler();
    g_exitArmedBySignal = 1;
    ArmNoLaterThan(seconds);
}

}  // namespace sys
