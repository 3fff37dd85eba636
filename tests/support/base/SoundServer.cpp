/*
 * Runs a private PulseAudio or PipeWire server for tests, or uses an external one named in the
 * environment, and controls it through the pactl program. The constructor makes the folders,
 * starts the processes with Spawn and lets WaitUntil poll until a stage is ready; their sockets,
 * configuration and log sit in the scratch folder. m_pids holds the running children in starting
 * order, and Stop ends them in reverse. With an external server m_pids stays empty, and only the
 * null sink is loaded and unloaded.
 */
#include "support/base/SoundServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// PipeWire's Pulse interface keeps its socket in "pulse" below the runtime folder.
std::string Socket(const ScratchFolder& folder, ServerKind kind) {
    return folder / (kind == ServerKind::PipeWire ? "runtime/pulse/native" : "runtime/native");
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Runs argv (no shell) with extra environment entries; its standard output
// is read whole. False when it cannot start or exits with another status.
bool Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The extra entries stand before the inherited ones, since getenv takes the first match: a
    // PULSE_SERVER given here wins over the one of the test process.
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the writing end, or the read loop below would never see the
    // end of the output.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return false;
    int status = 0;
    // The output is drained before this wait; a child with more to say than the pipe holds would
    // otherwise block and never exit.
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ServerKind SoundServer::KindFromEnvironment() {
    const char* kind = std::getenv("TONECAST_TEST_SERVER");
    return kind && std::string(kind) == "pipewire" ? ServerKind::PipeWire : ServerKind::PulseAudio;
}

SoundServer::SoundServer(ServerKind kind) : m_kind(kind) {
    if (const char* external = std::getenv("TONECAST_TEST_SOUND_SERVER")) {
        m_external = external;
        m_externalModule = LoadNullSink(kNullSink, kNullSinkDescription);
        return;
    }
    mkdir((m_folder / "runtime").c_str(), 0700);
    mkdir((m_folder / "home").c_str(), 0700);
    if (m_kind == ServerKind::PipeWire)
        StartPipeWire();
    else
        StartPulseAudio();
}

namespace {

// This process's environment less what would lead a server to the
// desktop's own session, its bus or its display.
std::vector<std::string> CleanEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool foreign = false;
        // Entries match by their start, so PULSE_ drops a whole family of variables, while
        // DISPLAY= and HOME= with their equals sign drop just that one.
        for (const char* prefix : {"PULSE_", "DBUS_", "PIPEWIRE_", "DISPLAY=", "WAYLAND_", "XDG_", "HOME="})
            foreign = foreign || entry.rfind(prefix, 0) == 0;
        if (!foreign) env.push_back(entry);
    }
    return env;
}

}  // namespace

pid_t SoundServer::Spawn(std::vector<std::string> argv, std::vector<std::string> env) {
    // The arrays are built before the fork, because a child of a process with several threads
    // should not allocate memory. They point into argv and env, which are copies owned by this
    // call.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = m_folder / "server.log";
    // A test that crashes takes its server with it: the server is told of
    // its parent's end.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended between fork and prctl, and then no signal would come; a
        // changed parent shows it.
        if (getppid() != parent) _exit(127);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execvpe(args[0], args.data(), envp.data());
        // Reached when the program cannot be started. _exit skips the exit handlers inherited from
        // the test process, and WaitUntil later notices the ended child.
        _exit(127);
    }
    m_pids.push_back(pid);
    return pid;
}

// Polls every 10 ms for up to 10 seconds. On false the servers have already been stopped, so
// callers need no Stop of their own.
bool SoundServer::WaitUntil(bool (SoundServer::*ready)() const) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const pid_t pid : m_pids) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // waitpid has reaped this child, so its pid may be reused and Stop must not signal
                // it. Erasing also spoils the loop's iterators, which is why the function returns
                // at once.
                std::erase(m_pids, pid);
                Stop();  // one of them ended: see Log()
                return false;
            }
        }
        if ((this->*ready)()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return false;
}

// The socket file is looked for first, so that pactl is not started on polls where it could not
// connect.
bool SoundServer::Answers() const { return Exists(Socket(m_folder, m_kind)) && Pactl({"info"}); }

bool SoundServer::BusListens() const { return Exists(m_folder / "bus"); }

bool SoundServer::PipeWireListens() const { return Exists(m_folder / "runtime/pipewire-0"); }

// The session manager has seen the null sink and made it the default: it
// is there to link the streams that come.
bool SoundServer::PipeWireReady() const {
    std::string sink;
    return Pactl({"get-default-sink"}, &sink) && sink == std::string(kNullSink) + "\n";
}

void SoundServer::StartPulseAudio() {
    {
        // The block closes the file, and with it writes out the buffer, before the server reads
        // the script.
        std::ofstream script(m_folder / "server.pa");
        script << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << Socket(m_folder, m_kind) << "\n"
               << "load-module module-null-sink sink_name=" << kNullSink << " sink_properties=\"device.description='"
               << kNullSinkDescription << "'\"\n";
    }
    const std::string runtime = m_folder / "runtime";
    std::vector<std::string> env = {"HOME=" + (m_folder / "home"), "PULSE_RUNTIME_PATH=" + runtime,
                                    "PULSE_STATE_PATH=" + (m_folder / "state"), "XDG_RUNTIME_DIR=" + runtime,
                                    "XDG_CONFIG_HOME=" + (m_folder / "home")};
    for (std::string& e : CleanEnvironment()) env.push_back(std::move(e));
    // As root (CI) the server warns and runs; --system=false keeps it a
    // user's server. No D-Bus, no pid file, no idle exit.
    if (Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--use-pid-file=false",
               "-F", m_folder / "server.pa", "--log-target=stderr"},
              env) < 0)
        return;
    WaitUntil(&SoundServer::Answers);
}

// No systemd user session and no audio hardware needed: the bus, the
// server, its session manager and its Pulse interface, each started here.
void SoundServer::StartPipeWire() {
    const std::string bus = "unix:path=" + (m_folder / "bus");
    std::vector<std::string> env = {"HOME=" + (m_folder / "home"),
                                    "XDG_RUNTIME_DIR=" + (m_folder / "runtime"),
                                    "XDG_CONFIG_HOME=" + (m_folder / "home/config"),
                                    "XDG_STATE_HOME=" + (m_folder / "home/state"),
                                    "XDG_DATA_HOME=" + (m_folder / "home/data"),
                                    "DBUS_SESSION_BUS_ADDRESS=" + bus};
    for (std::string& e : CleanEnvironment()) env.push_back(std::move(e));
    if (Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus}, env) < 0 ||
        !WaitUntil(&SoundServer::BusListens))
        return;
    // Its clients give up when the server is not there yet.
    if (Spawn({"pipewire"}, env) < 0 || !WaitUntil(&SoundServer::PipeWireListens)) return Stop();
    for (const char* program : {"wireplumber", "pipewire-pulse"})
        if (Spawn({program}, env) < 0) return Stop();
    if (!WaitUntil(&SoundServer::Answers)) return;
    // A desktop's server always has a real sink: the stand-in PipeWire adds
    // when the last one goes would take the null sink's place in the tests.
    Pactl({"unload-module", "module-always-sink"});
    if (LoadNullSink(kNullSink, kNullSinkDescription) < 0) return Stop();
    WaitUntil(&SoundServer::PipeWireReady);
}

SoundServer::~SoundServer() { Stop(); }

std::string SoundServer::Address() const {
    return m_external.empty() ? "unix:" + Socket(m_folder, m_kind) : m_external;
}

void SoundServer::Freeze(bool frozen) const {
    // A stopped process keeps its sockets open but answers nothing. SIGTERM stays pending in it,
    // so a Stop while frozen takes the full five seconds per process until SIGKILL.
    for (const pid_t pid : m_pids) kill(pid, frozen ? SIGSTOP : SIGCONT);
}

// Each pid leaves m_pids before it is signalled, so a further call, such as the destructor's after
// a failed start, finds nothing left to end.
void SoundServer::Stop() {
    if (!m_external.empty()) {
        const int module = NullSinkModule();
        if (module >= 0) UnloadModule(module);
        m_externalModule = -1;
        return;
    }
    // The last started goes first: the clients before their server and bus.
    while (!m_pids.empty()) {
        const pid_t pid = m_pids.back();
        m_pids.pop_back();
        kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        // waitpid returns 0 while the child still runs. After five seconds SIGKILL follows, and
        // the blocking wait then reaps it so that no zombie stays.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

bool SoundServer::Pactl(const std::vector<std::string>& arguments, std::string* output) const {
    std::vector<std::string> argv = {"pactl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // LC_ALL=C keeps pactl's words in English, which the parsing of its lists relies on.
    return Run(argv, {"PULSE_SERVER=" + Address(), "LC_ALL=C"}, output);
}

int SoundServer::LoadNullSink(const std::string& name, const std::string& description) const {
    std::string output;
    if (!Pactl({"load-module", "module-null-sink", "sink_name=" + name,
                "sink_properties=\"device.description='" + description + "'\""},
               &output))
        return -1;
    // pactl prints the new module's number, so the output "24" and a newline becomes 24.
    return std::atoi(output.c_str());
}

int SoundServer::LoadInputSource(const std::string& name, const std::string& description) const {
    std::string output;
    if (Pactl({"load-module", "module-null-source", "source_name=" + name, "description='" + description + "'"},
              &output))
        return std::atoi(output.c_str());
    // PipeWire's Pulse interface has no null source; a virtual source is its kind.
    if (Pactl({"load-module", "module-null-sink", "media.class=Audio/Source/Virtual", "sink_name=" + name,
               "sink_properties=\"device.description='" + description + "'\""},
              &output))
        return std::atoi(output.c_str());
    return -1;
}

bool SoundServer::UnloadModule(int module) const { return Pactl({"unload-module", std::to_string(module)}); }

int SoundServer::NullSinkModule() const {
    std::string output;
    if (!Pactl({"list", "short", "modules"}, &output)) return -1;
    // A line starts with the module's number and a tab, where atoi stops. Both the type and the
    // sink's name must match, so that other null sinks are passed over.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("module-null-sink") != std::string::npos && line.find(kNullSink) != std::string::npos)
            return std::atoi(line.c_str());
    return -1;
}

namespace {

// The lines of `pactl list sources` that belong to `source`.
std::string SourceBlock(const SoundServer& server, const std::string& source) {
    std::string output;
    if (!server.Pactl({"list", "sources"}, &output)) return "";
    // The newline makes the match exact: asking for mic does not find mic2.
    const std::size_t name = output.find("Name: " + source + "\n");
    if (name == std::string::npos) return "";
    const std::size_t end = output.find("\nSource #", name);
    return output.substr(name, end == std::string::npos ? std::string::npos : end - name);
}

}  // namespace

bool SoundServer::SourceMuted(const std::string& source) const {
    // An unknown source has an empty block and so counts as not muted.
    return SourceBlock(*this, source).find("Mute: yes") != std::string::npos;
}

// Gives the first channel's level, NAN when the source or its value is missing and minus infinity
// for silence.
double SoundServer::SourceVolumeDb(const std::string& source) const {
    const std::string block = SourceBlock(*this, source);
    // The tab keeps the Base Volume line from matching.
    const std::size_t volume = block.find("\tVolume:");
    if (volume == std::string::npos) return NAN;
    const std::size_t db = block.find(" dB", volume);
    // Searching back from the first dB finds the slash before the number: from "32768 / 50% /
    // -18.06 dB" the text is " -18.06", and strtod skips the blank.
    const std::size_t start = block.rfind('/', db);
    if (db == std::string::npos || start == std::string::npos) return NAN;
    const std::string text = block.substr(start + 1, db - start - 1);
    if (text.find("inf") != std::string::npos) return -INFINITY;
    return std::strtod(text.c_str(), nullptr);
}

std::string SoundServer::Log() const {
    // With an external server there is no log file, and the result is empty.
    std::ifstream log(m_folder / "server.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}
