/*
 * Turns three signals into bytes on a pipe. The constructor opens the pipe before installing the
 * handlers, and the destructor restores the former ones before closing it, so the handler doesn't
 * meet a closed pipe. The pipe is global because a handler is given no object, so one object may
 * live at a time.
 */
#include "app/BatchSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

void OnSignal(int signal) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

}  // namespace

BatchSignals::BatchSignals() {
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &m_before[i]);
}

BatchSignals::~BatchSignals() {
    if (g_pipe[0] < 0) return;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &m_before[i], nullptr);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int BatchSignals::Pipe() const { return g_pipe[0]; }

std::string BatchSignals::Take() {
    std::string taken;
    char bytes[16];
    ssize_t got = 0;
    while (g_pipe[0] >= 0 && (got = read(g_pipe[0], bytes, sizeof bytes)) > 0)
        taken.append(bytes, static_cast<std::size_t>(got));
    return taken;
}
