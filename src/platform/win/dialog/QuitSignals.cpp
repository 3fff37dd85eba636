#include "platform/win/QuitSignals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/display/Display.h"
#include "platform/system/ExitDeadline.h"
#include "platform/win/Controls.h"
#include "platform/win/dialog/ModalDialog.h"

namespace win::dialog {
namespace {

// Often enough that nobody waits for it, seldom enough that a chooser slow
// to close costs nothing.
constexpr guint kStepMs = 10;

guint g_stepper = 0;

// Cancels as Escape does, through the dialog's own IDCANCEL handling: no
// WM_CLOSE, so the program's close path (which saves settings) stays out.
void PressCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

bool HasEnded(HWND dialog) {
    const DialogState* state = FindDialogState(dialog);
    return !state || state->ended;
}

// One step from the inside out. Each loop ends only when control returns to
// it, and the program may run (and open another box) on the way out, so the
// step repeats until the outermost dialog has been cancelled.
gboolean Step(gpointer) {
    if (display::CurrentBackend().CancelFileChooser()) return G_SOURCE_CONTINUE;
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);  // menus, a held button

    const std::vector<HWND> running = RunningModalDialogs();
    if (running.empty()) {
        g_stepper = 0;
        PostQuitMessage(0);
        return G_SOURCE_REMOVE;
    }
    if (running.size() > 1) {
        for (auto it = running.rbegin(); it + 1 != running.rend(); ++it)
            if (!HasEnded(*it)) EndDialog(*it, IDCANCEL);
        return G_SOURCE_CONTINUE;
    }
    // The program's own dialog: its IDCANCEL may open a box of its own, which
    // a further signal ends again.
    g_stepper = 0;
    if (!HasEnded(running.front())) PressCancel(running.front());
    return G_SOURCE_REMOVE;
}

gboolean OnQuitSignal(gint fd, GIOCondition, gpointer) {
    char drained[64];
    while (read(fd, drained, sizeof drained) > 0) {}
    if (g_stepper == 0) g_stepper = g_timeout_add(kStepMs, Step, nullptr);
    return G_SOURCE_CONTINUE;
}

// The loop hears of a signal through a pipe. Should the loop be held up for
// good (a sound server that hangs), the program still ends: the handler
// itself arms the deadline, which needs no loop.
constexpr unsigned kQuitDeadlineSeconds = 10;
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_firstSignal = 0;

void OnSignal(int signal) {
    const int saved = errno;
    if (g_firstSignal == 0) g_firstSignal = signal;
    sys::ArmExitDeadlineFromSignal(kQuitDeadlineSeconds);
    const char byte = 1;
    ssize_t ignored = write(g_signalPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

}  // namespace
}  // namespace win::dialog

int QuitSignalReceived() { return win::dialog::g_firstSignal; }

void EndProgramOnQuitSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    using namespace win::dialog;
    if (!g_unix_open_pipe(g_signalPipe, FD_CLOEXEC, nullptr)) return;
    g_unix_set_fd_nonblocking(g_signalPipe[0], TRUE, nullptr);
    g_unix_set_fd_nonblocking(g_signalPipe[1], TRUE, nullptr);
    g_unix_fd_add(g_signalPipe[0], G_IO_IN, OnQuitSignal, nullptr);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
