// The state behind the system layer's seams: what a test makes the layer
// answer in place of the machine (another version, no music folder, a module
// without an export, launches that are only looked at). The layer reads it;
// the testing library (platform/system/Testing.h) is the only writer.
#pragma once

#include <signal.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace sys::detail {

// Debug lines kept while `on`, besides going to the log.
struct DebugCapture {
    std::mutex mutex;
    bool on = false;
    std::vector<std::string> lines;
};
DebugCapture& TheDebugCapture();

// Set when a quit signal armed the exit deadline; read from signal handlers.
extern volatile sig_atomic_t g_exitArmedBySignal;

// The music folder in place of the one looked up, while `active`:
// std::nullopt stands for "there is none".
struct MusicOverride {
    bool active = false;
    std::optional<std::string> folder;
};
MusicOverride& TheMusicOverride();

struct ReportedVersion {
    DWORD major = 10;
    DWORD minor = 0;
    bool queryFails = false;
};
ReportedVersion& TheReportedVersion();

// When set, exactly these keys of HKEY_CLASSES_ROOT exist, with their
// default values, in place of the desktop's answers.
std::optional<std::map<std::string, std::string>>& ClassesRootOverride();

// The modules the program can load by name, and what each exports.
struct ModuleExport {
    std::string name;
    FARPROC function;
};
struct Module {
    std::string name;
    std::vector<ModuleExport> exports;
    bool present = true;
    int references = 0;
};
struct ModuleTable {
    std::mutex mutex;
    std::vector<Module> modules;
};
ModuleTable& TheModuleTable();
std::vector<Module> BuiltInModules();
// The module of that name (".dll" may be left off, case is ignored); null
// when there is none. Called with the table's mutex held.
Module* FindModule(ModuleTable& table, const std::string& name);

// A launch about to happen: a program, or a document, folder or URL for the
// desktop's default application.
struct LaunchRecord {
    enum class Kind {
        Exec,  // a program: argv
        Open,  // a document, folder or URL with the desktop's default application
    };
    Kind kind = Kind::Exec;
    std::vector<std::string> argv;  // Exec
    std::string target;             // Open: the URI handed to the desktop
    std::string verb;               // Open: "open"
    std::string parameters;         // Open: ShellExecuteA's parameters, as given
};
// What an observer answers for a launch it refuses: the launching call then
// fails with its own usual code.
constexpr int kLaunchRefused = -1;
// What a launch that started answers (WinExec's and ShellExecuteA's success).
constexpr int kLaunchStarted = 33;
// While set, launches are handed to it instead of happening; its answer is
// the launch's result (above 32 a success) or kLaunchRefused.
std::function<int(const LaunchRecord&)>& LaunchObserver();
// The observer's answer to a launch, or std::nullopt when none is set and the
// launch is to happen for real.
std::optional<int> ObserveLaunch(const LaunchRecord& record);

}  // namespace sys::detail
