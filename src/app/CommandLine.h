// What `tonecast` does with its arguments before it opens a window: it takes
// no files, only --help and --version, which answer and end the run.
#pragma once

#include <optional>
#include <ostream>

// The exit status when the arguments are answered here (0 for --help and
// --version, 2 for anything else), or nothing when the program is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
