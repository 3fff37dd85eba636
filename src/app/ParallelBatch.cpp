/*
 * Converts the files of a request side by side, each through a ChildConversion, with no more than
 * m_jobs running at once. Run first fixes the outputs, then repeats three steps: start what fits,
 * print what has ended, and sleep until a child's pipe or the signal pipe has something to read.
 * Children start by size but are printed in the order the files were given. The first signal stops
 * further starts and decides the exit status.
 */
#include "app/ParallelBatch.h"

#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/OutputNames.h"

namespace {

// Counts the cores this process is allowed to use, which may be fewer than the machine has. The
// fallback may report 0 for "unknown", so it is raised to 1; with 0 jobs no child would ever
// start.
int UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int ParallelBatch::Jobs(const StartRequest& request) { return request.jobs > 0 ? request.jobs : UsableCores(); }

// Returns indices into `files`, largest file first, so that a long conversion is less likely to
// begin last and run on alone. Sizes 10, 30, 30 give 1, 2, 0: the stable sort keeps equal sizes in
// the order given.
std::vector<std::size_t> ParallelBatch::StartOrder(const std::vector<std::string>& files) {
    std::vector<std::uintmax_t> sizes;
    for (const std::string& file : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // A file whose size cannot be read is still listed, among the last.
        sizes.push_back(error ? 0 : size);
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

bool ParallelBatch::Applies(const StartRequest& request) {
    return request.convert && request.files.size() > 1 && Jobs(request) > 1;
}

// m_jobs is worked out from m_request, because `request` has been moved from by then; m_request
// therefore has to be declared before m_jobs.
ParallelBatch::ParallelBatch(StartRequest request, std::ostream& out, std::ostream& err)
    : m_request(std::move(request)), m_out(out), m_err(err), m_jobs(static_cast<std::size_t>(Jobs(m_request))) {}

void ParallelBatch::ChooseOutputs() {
    // This makes the paths in m_request absolute, so it has to come before the loop and StartOrder
    // read them.
    OutputNames names = OutputNames::ForRequest(m_request);
    m_children.reserve(m_request.files.size());
    for (const std::string& file : m_request.files) {
        // What is said of a name that had to change is shown with the
        // file's own lines.
        std::ostringstream said;
        const std::string output = names.Distinct(file, names.For(file, OutputNames::ProposedAtStart(file)), said);
        m_children.emplace_back(file, output);
        m_children.back().Note(said.str());
    }
    // The indices serve for m_children too, since the children were added in file order.
    m_startOrder = StartOrder(m_request.files);
}

// Rebuilds the options that all children share. The output is not among them, as each child
// received its own in ChooseOutputs; the default OverwriteSaying needs no flag.
std::vector<std::string> ParallelBatch::ChildFlags() const {
    std::vector<std::string> flags;
    if (m_request.existing == StartRequest::Existing::OverwriteSilently) flags.emplace_back("--force");
    if (m_request.existing == StartRequest::Existing::Keep) flags.emplace_back("--no-clobber");
    if (m_request.quiet) flags.emplace_back("-q");
    if (m_request.verbose) flags.emplace_back("-v");
    // The SoundFont reaches each conversion through the environment.
    if (!m_request.device.empty()) flags.insert(flags.end(), {"--device", m_request.device});
    if (!m_request.line.empty()) flags.insert(flags.end(), {"--line", m_request.line});
    flags.insert(flags.end(), {"--rate", std::to_string(m_request.rate), "--format", m_request.format});
    return flags;
}

int ParallelBatch::Run() {
    ChooseOutputs();
    for (;;) {
        StartWhatMayRun();
        ShowWhatHasEnded();
        const bool anyRunning = std::any_of(m_children.begin(), m_children.end(),
                                            [](const ChildConversion& child) { return child.Running(); });
        // After an interrupt the loop still waits for the running children, but not for files that
        // never started. The test follows ShowWhatHasEnded so that children which ended in the
        // last round get their turn to be printed.
        if (!anyRunning && (m_interrupt != 0 || m_next == m_children.size())) break;
        if (!Wait()) return 1;
    }
    if (m_interrupt != 0) {
        // Counts only files never started; children that were running when the signal came are not
        // included.
        const std::size_t left = m_children.size() - m_next;
        if (left > 0)
            m_err << "tonecast: interrupted; " << left << (left == 1 ? " file was" : " files were") << " not converted"
                  << std::endl;
        // The shell's convention for a run ended by a signal: SIGINT, which is 2, gives 130.
        return 128 + m_interrupt;
    }
    const bool allConverted = std::all_of(m_children.begin(), m_children.end(),
                                          [](const ChildConversion& child) { return child.Converted(); });
    return allConverted ? 0 : 1;
}

void ParallelBatch::StartWhatMayRun() {
    if (m_interrupt != 0) return;
    const std::vector<std::string> flags = ChildFlags();
    std::size_t running = static_cast<std::size_t>(std::count_if(
        m_children.begin(), m_children.end(), [](const ChildConversion& child) { return child.Running(); }));
    // m_next moves on even when Start fails, so that file is not tried again, but its slot stays
    // free for the next one.
    for (; running < m_jobs && m_next < m_children.size(); ++m_next)
        if (m_children[m_startOrder[m_next]].Start(flags)) ++running;
}

void ParallelBatch::ShowWhatHasEnded() {
    // Stops at the first child that has not ended: if the second and third are done while the
    // first still runs, nothing is printed until the first ends, and then all three are.
    for (; m_shown < m_children.size() && m_children[m_shown].Ended(); ++m_shown)
        m_children[m_shown].Print(m_out, m_err);
}

// Sleeps without a time limit until a pipe has news, and returns false only when poll itself
// fails. A null owner marks the signal pipe.
bool ParallelBatch::Wait() {
    std::vector<pollfd> watched;
    std::vector<ChildConversion*> owners;
    if (m_signals.Pipe() >= 0) {
        watched.push_back({m_signals.Pipe(), POLLIN, 0});
        owners.push_back(nullptr);
    }
    for (ChildConversion& child : m_children)
        for (const int pipe : child.OpenPipes()) {
            watched.push_back({pipe, POLLIN, 0});
            owners.push_back(&child);
        }
    if (poll(watched.data(), watched.size(), -1) < 0) {
        // A signal broke off the wait; returning true makes Run go round and poll again.
        if (errno == EINTR) return true;
        m_err << "tonecast: the batch cannot wait for its conversions: " << std::strerror(errno) << std::endl;
        return false;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        // Tests for any event, not just POLLIN, because a closed pipe may report only POLLHUP and
        // its owner has to learn of that too.
        if (watched[i].revents == 0) continue;
        if (owners[i] == nullptr)
            PassOn(m_signals.Take());
        else
            owners[i]->Drain(watched[i].fd);
    }
    return true;
}

void ParallelBatch::PassOn(const std::string& signals) {
    for (const char byte : signals) {
        const int signal = static_cast<unsigned char>(byte);
        // Only the first signal sets the exit status, but later ones are still passed on: SIGINT
        // followed by SIGTERM ends with 130, and the children are sent both.
        if (m_interrupt == 0) m_interrupt = signal;
        // Children not yet started or already ended are called as well, so Signal has to allow for
        // them.
        for (ChildConversion& child : m_children) child.Signal(signal);
    }
}
