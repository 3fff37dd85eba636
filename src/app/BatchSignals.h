// SIGINT, SIGTERM and SIGHUP as a parallel batch hears them: through a pipe
// that a poll loop watches, so that nothing but a write runs in the handler.
// While an object lives it replaces the program's own handling of them.
#pragma once

#include <signal.h>

#include <string>

class BatchSignals {
public:
    BatchSignals();
    ~BatchSignals();
    BatchSignals(const BatchSignals&) = delete;
    BatchSignals& operator=(const BatchSignals&) = delete;

    // The pipe's end to poll for reading; -1 when there is none.
    int Pipe() const;
    // The signals that came since the last call, in order, or an empty
    // string; each byte is one signal's number.
    std::string Take();

private:
    struct sigaction m_before[3] = {};
};
