/*
 * Runs one conversion as a child process and gathers its output for later printing. Start connects
 * the child's standard output and error to two pipes; the caller polls those from OpenPipes and
 * hands each ready one to Drain, which stores the text in pieces marked with their stream. When
 * both pipes have ended, Drain calls Reap, which waits for the child and turns its status into the
 * result. Messages from Say and Note join the same list, so Print shows everything in the order it
 * was gathered.
 */
#include "app/ChildConversion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/PrintableText.h"

extern char** environ;

namespace {

// The program's own file, whatever name it was started by: its path, so
// that the children show under the program's name in a process list, or
// the link itself when the file was replaced since it started.
std::string ProgramFile() {
    constexpr const char* kSelf = "/proc/self/exe";
    char path[4096];
    const ssize_t length = readlink(kSelf, path, sizeof path - 1);
    if (length <= 0) return kSelf;
    path[length] = '\0';
    struct stat named {};
    struct stat running {};
    // Device and inode together identify a file. A new program installed under the old path has
    // another inode, and the link then still leads to the one that is running.
    if (stat(path, &named) != 0 || stat(kSelf, &running) != 0 || named.st_dev != running.st_dev ||
        named.st_ino != running.st_ino)
        return kSelf;
    return path;
}

}  // namespace

ChildConversion::ChildConversion(std::string file, std::string output)
    : m_file(std::move(file)), m_output(std::move(output)) {}

ChildConversion::~ChildConversion() {
    for (const int pipe : {m_out, m_err})
        if (pipe >= 0) close(pipe);
}

ChildConversion::ChildConversion(ChildConversion&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_output(std::move(other.m_output)),
      m_pid(other.m_pid),
      m_out(other.m_out),
      m_err(other.m_err),
      m_ended(other.m_ended),
      m_converted(other.m_converted),
      m_signalled(other.m_signalled),
      m_printed(std::move(other.m_printed)) {
    // Without this both objects would close the same descriptors, and the moved-from one would
    // still count as running.
    other.m_out = other.m_err = -1;
    other.m_pid = -1;
}

void ChildConversion::Note(const std::string& text) { Keep(false, text.data(), text.size()); }

void ChildConversion::Say(const std::string& line) { Note("tonecast: " + Printable(m_file) + ": " + line + "\n"); }

// Output, output, error, output arrives as four pieces and is kept as three.
void ChildConversion::Keep(bool toOut, const char* text, std::size_t length) {
    if (length == 0) return;
    // Pieces of one stream that follow each other are one piece.
    if (!m_printed.empty() && m_printed.back().toOut == toOut)
        m_printed.back().text.append(text, length);
    else
        m_printed.push_back({toOut, std::string(text, length)});
}

bool ChildConversion::Start(const std::vector<std::string>& flags) {
    int out[2];
    int err[2];
    // Close-on-exec keeps these ends out of the children started for other files. A sibling
    // holding a write end would keep this pipe from reaching its end. The copies made by dup2 in
    // the child stay open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        Say(std::string("could not be started: ") + std::strerror(errno));
        m_ended = true;
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        Say(std::string("could not be started: ") + std::strerror(errno));
        close(out[0]);
        close(out[1]);
        m_ended = true;
        return false;
    }
    std::vector<std::string> args = {"tonecast", "--convert", m_file, "--output", m_output};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn has
    // returned.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child handles the quit signals itself, from its first line on;
    // until then they end it as they would end any program.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // The set serves twice: empty, as the child's signal mask, so that nothing blocked here stays
    // blocked there; then filled, as the signals put back to their default action.
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int failed = posix_spawn(&m_pid, ProgramFile().c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. If the parent kept these open, its reads would never
    // meet the end of the pipe.
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(out[0]);
        close(err[0]);
        // posix_spawn returns its error instead of setting errno, and the pid it leaves on failure
        // is not to be relied on.
        m_pid = -1;
        Say(std::string("could not be started: ") + std::strerror(failed));
        m_ended = true;
        return false;
    }
    m_out = out[0];
    m_err = err[0];
    return true;
}

std::vector<int> ChildConversion::OpenPipes() const {
    std::vector<int> pipes;
    for (const int pipe : {m_out, m_err})
        if (pipe >= 0) pipes.push_back(pipe);
    return pipes;
}

// Reads once, at most 4096 bytes. The pipes block, so this is to be called when a poll has
// reported the pipe ready.
void ChildConversion::Drain(int pipe) {
    const bool toOut = pipe == m_out;
    char buffer[4096];
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got > 0) {
        Keep(toOut, buffer, static_cast<std::size_t>(got));
        return;
    }
    close(pipe);
    (toOut ? m_out : m_err) = -1;
    if (m_out < 0 && m_err < 0) Reap();
}

void ChildConversion::Reap() {
    int status = 0;
    // A signal to the batch can interrupt the wait, which is then taken up again.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_ended = true;
    m_converted = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Status 1 is a conversion that failed and said why; anything else did
    // not come to say it.
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        Say("the conversion was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
    } else if (!m_converted && m_signalled) {
        // A conversion ended by a quit request has named what its file holds
        // (and exits with 128 + the signal).
        Say("the conversion was interrupted");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) > 1) {
        // Comes after the test for a passed-on signal: exit status 130 is told as an interruption
        // after Signal, and as a status otherwise.
        Say("the conversion ended with status " + std::to_string(WEXITSTATUS(status)));
    }
}

void ChildConversion::Signal(int signal) {
    // Once reaped, the pid may belong to another process, and a pid of -1 would send the signal to
    // every process it may reach.
    if (!Running()) return;
    kill(m_pid, signal);
    m_signalled = true;
}

void ChildConversion::Print(std::ostream& out, std::ostream& err) const {
    // Flushing after each piece keeps the order when both streams go to the same terminal.
    for (const Chunk& chunk : m_printed) (chunk.toOut ? out : err) << chunk.text << std::flush;
}
