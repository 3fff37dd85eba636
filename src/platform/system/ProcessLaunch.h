// Starting other programs: always with an argument vector, never through a
// shell, so that a path with blanks or quotes stays one argument. Started
// children are reaped by GLib; none is left as a zombie.
#pragma once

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
