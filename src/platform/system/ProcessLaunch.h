// Starting other programs: always with an argument vector, never through a
// shell, so that a path with blanks or quotes stays one argument. Started
// children are reaped by GLib; none is left as a zombie.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/system/LastError.h"

namespace sys {

// Starts argv[0] (looked up in PATH when it has no '/') with the rest as its
// arguments, without waiting for it. False when it could not be started.
bool LaunchProcess(const std::vector<std::string>& argv);

// The full path of a program found in PATH (or the name itself when it holds
// a '/' and is executable); std::nullopt when there is none.
std::optional<std::string> FindProgram(const std::string& name);

// A command line split as Windows programs split theirs: blanks separate
// arguments, double quotes group, "" inside quotes is a quote, 2n backslashes
// before a quote are n backslashes and 2n+1 are n and a literal quote,
// other backslashes are themselves. The program name (the first argument)
// ends at its closing quote or first blank and knows no backslash escapes.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace sys

// Compatibility: the command line is split with sys::SplitCommandLine and
// started with sys::LaunchProcess. Above 31 on success, 2 (ERROR_FILE_NOT_FOUND)
// when the program is not found, 0 for other failures. `show` is not used.
UINT WinExec(LPCSTR commandLine, UINT show);
// As WinExec, for a command line already split into its arguments.
UINT WinExecArgv(const std::vector<std::string>& argv, UINT show);

namespace sys::testing {

// What would have been started.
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

// While an observer is set nothing is started for real: the observer sees
// each launch and its answer is the launch's success. Null ends observing.
void SetLaunchObserver(std::function<bool(const LaunchRecord&)> observer);
// The same, but the observer's answer is the result itself: what
// ShellExecuteA or WinExec returns (above 32 a success), so that a test can
// reach each of their failure codes. It replaces an observer set above.
void SetLaunchAnswer(std::function<int(const LaunchRecord&)> answer);

}  // namespace sys::testing

namespace sys::detail {
// What a refusing observer of SetLaunchObserver answers: the launching call
// then fails with its own usual code.
constexpr int kLaunchRefused = -1;
// The observer's answer to a launch (a result, or kLaunchRefused), or
// std::nullopt when none is set and the launch is to happen for real.
std::optional<int> ObserveLaunch(const testing::LaunchRecord& record);
}  // namespace sys::detail
