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

std::string Socket(const ScratchFolder& folder) { return folder / "runtime/native"; }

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
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

SoundServer::SoundServer() {
    if (const char* external = std::getenv("TONECAST_TEST_SOUND_SERVER")) {
        m_external = external;
        m_externalModule = LoadNullSink(kNullSink, kNullSinkDescription);
        return;
    }
    const std::string runtime = m_folder / "runtime";
    mkdir(runtime.c_str(), 0700);
    mkdir((m_folder / "home").c_str(), 0700);
    {
        std::ofstream script(m_folder / "server.pa");
        script << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << Socket(m_folder) << "\n"
               << "load-module module-null-sink sink_name=" << kNullSink << " sink_properties=\"device.description='"
               << kNullSinkDescription << "'\"\n";
    }
    const std::string script = m_folder / "server.pa";
    const std::string log = m_folder / "server.log";
    // As root (CI) the server warns and runs; --system=false keeps it a
    // user's server. No D-Bus, no pid file, no idle exit.
    std::vector<std::string> argv = {
        "pulseaudio",           "-n", "--daemonize=no", "--exit-idle-time=-1",     "--system=false",
        "--use-pid-file=false", "-F", script,           "--log-target=file:" + log};
    std::vector<std::string> env = {"HOME=" + (m_folder / "home"), "PULSE_RUNTIME_PATH=" + runtime,
                                    "PULSE_STATE_PATH=" + (m_folder / "state"), "XDG_RUNTIME_DIR=" + runtime,
                                    "XDG_CONFIG_HOME=" + (m_folder / "home")};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("PULSE_", 0) != 0 && entry.rfind("DBUS_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // A test that crashes takes its server with it: the server is told of
    // its parent's end.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        execvpe("pulseaudio", args.data(), envp.data());
        _exit(127);
    }
    m_pid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;  // it ended: see Log()
            return;
        }
        if (Exists(Socket(m_folder)) && Pactl({"info"})) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
}

SoundServer::~SoundServer() { Stop(); }

std::string SoundServer::Address() const { return m_external.empty() ? "unix:" + Socket(m_folder) : m_external; }

void SoundServer::Stop() {
    if (!m_external.empty()) {
        const int module = NullSinkModule();
        if (module >= 0) UnloadModule(module);
        m_externalModule = -1;
        return;
    }
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
}

bool SoundServer::Pactl(const std::vector<std::string>& arguments, std::string* output) const {
    std::vector<std::string> argv = {"pactl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Run(argv, {"PULSE_SERVER=" + Address(), "LC_ALL=C"}, output);
}

int SoundServer::LoadNullSink(const std::string& name, const std::string& description) const {
    std::string output;
    if (!Pactl({"load-module", "module-null-sink", "sink_name=" + name,
                "sink_properties=\"device.description='" + description + "'\""},
               &output))
        return -1;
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
    const std::size_t name = output.find("Name: " + source + "\n");
    if (name == std::string::npos) return "";
    const std::size_t end = output.find("\nSource #", name);
    return output.substr(name, end == std::string::npos ? std::string::npos : end - name);
}

}  // namespace

bool SoundServer::SourceMuted(const std::string& source) const {
    return SourceBlock(*this, source).find("Mute: yes") != std::string::npos;
}

double SoundServer::SourceVolumeDb(const std::string& source) const {
    const std::string block = SourceBlock(*this, source);
    const std::size_t volume = block.find("\tVolume:");
    if (volume == std::string::npos) return NAN;
    const std::size_t db = block.find(" dB", volume);
    const std::size_t start = block.rfind('/', db);
    if (db == std::string::npos || start == std::string::npos) return NAN;
    const std::string text = block.substr(start + 1, db - start - 1);
    if (text.find("inf") != std::string::npos) return -INFINITY;
    return std::strtod(text.c_str(), nullptr);
}

std::string SoundServer::Log() const {
    std::ifstream log(m_folder / "server.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}
