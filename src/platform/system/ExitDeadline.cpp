/*
 * Ends the process through SIGALRM when the single alarm timer runs out. Ordinary callers may move
 * or cancel their own deadline, but once a signal has armed one, g_armedBySignal lets later calls
 * only bring it nearer.
 */
#include "platform/system/ExitDeadline.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace sys {
namespace {

volatile sig_atomic_t g_armedBySignal = 0;

void OnDeadline(int) {
    static const char kLine[] = "tonecast: the program did not end in time (a sound server that hangs?); it ends now\n";
    ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)ignored;
    // Unlike exit(), this runs no destructors or exit handlers, which are unsafe inside a signal
    // handler.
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
    // alarm() replaces the pending timer and returns its remaining seconds: with 3 left and 10
    // asked, 3 is set again.
    const unsigned previous = alarm(seconds);
    if (previous != 0 && previous < seconds) alarm(previous);
}

}  // namespace

void ArmExitDeadline(unsigned seconds) {
    InstallHandler();
    if (g_armedBySignal) {
        ArmNoLaterThan(seconds);
        return;
    }
    alarm(seconds);
}

void DisarmExitDeadline() {
    if (!g_armedBySignal) alarm(0);
}

void ArmExitDeadlineFromSignal(unsigned seconds) {
    // sigaction and alarm are async-signal-safe.
    InstallHandler();
    g_armedBySignal = 1;
    ArmNoLaterThan(seconds);
}

}  // namespace sys

namespace sys::testing {

void ForgetExitDeadline() {
    g_armedBySignal = 0;
    alarm(0);
}

}  // namespace sys::testing
