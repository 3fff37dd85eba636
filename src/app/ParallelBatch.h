// A batch of conversions run side by side, each in a process of its own (the
// same program converting one file), at most `jobs` at once. Every output
// path is chosen here, before any conversion starts, as the one-process
// batch chooses it; what each conversion prints is shown in the order the
// files were given, as soon as a file and every file before it have ended.
// The largest files start first: a batch lasts at least as long as its
// longest conversion, so that one should not wait for a free job.
// SIGINT, SIGTERM and SIGHUP are passed on to the running conversions (each
// finishes its file as a quit request does), no further one is started, and
// the batch ends with 128 + the signal's number once they have ended.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "app/BatchSignals.h"
#include "app/ChildConversion.h"
#include "app/CommandLine.h"

class ParallelBatch {
public:
    // True when `request` is a batch to run in several processes: two files
    // or more to convert, and more than one job (0 jobs: the usable cores).
    static bool Applies(const StartRequest& request);
    // How many conversions `request` runs at once.
    static int Jobs(const StartRequest& request);
    // The order in which `files` are started: by size, the largest first,
    // files of one size (and those that cannot be read) in the order given.
    static std::vector<std::size_t> StartOrder(const std::vector<std::string>& files);

    ParallelBatch(StartRequest request, std::ostream& out, std::ostream& err);
    // Converts the files; the exit status: 0 when every file was converted,
    // 1 when one was not, 128 + N after signal N.
    int Run();

private:
    // A child for every file, with the output the one-process batch gives it.
    void ChooseOutputs();
    std::vector<std::string> ChildFlags() const;
    void StartWhatMayRun();
    void ShowWhatHasEnded();
    // Waits for a child's output or a signal and takes it in; false when
    // the wait failed.
    bool Wait();
    void PassOn(const std::string& signals);

    StartRequest m_request;
    std::ostream& m_out;
    std::ostream& m_err;
    BatchSignals m_signals;
    std::vector<ChildConversion> m_children;
    std::vector<std::size_t> m_startOrder;
    std::size_t m_jobs;
    std::size_t m_next = 0;  // into m_startOrder
    std::size_t m_shown = 0;
    int m_interrupt = 0;
};
