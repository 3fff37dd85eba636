#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ConverterApp.h"
#include "app/ParallelBatch.h"
#include "app/ScriptedSession.h"
#include "platform/win/QuitSignals.h"
#include "res/ProgramResources.h"

namespace {

// Takes --jobs N and --jobs=N out of a --convert command line into `jobs`;
// false when N is not a number of 1 or more.
bool TakeJobs(int& argc, char** argv, int& jobs) {
    if (argc < 2 || std::string(argv[1]) != "--convert") return true;
    int kept = 2;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--jobs" && i + 1 < argc)
            value = argv[++i];
        else if (arg.rfind("--jobs=", 0) == 0)
            value = arg.substr(7);
        else if (arg == "--jobs")
            return false;
        else {
            argv[kept++] = argv[i];
            continue;
        }
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 6 ||
            std::stoi(value) < 1)
            return false;
        jobs = std::stoi(value);
    }
    argv[kept] = nullptr;
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: a logout or `kill` during a slow start-up (a busy machine,
    // a sanitizer build) must end the program as Escape does, not kill it.
    EndProgramOnQuitSignals();
    StartRequest request;
    int jobs = 0;
    if (!TakeJobs(argc, argv, jobs)) {
        std::cerr << "tonecast: --jobs needs a number of 1 or more\nTry 'tonecast --help'.\n";
        return 2;
    }
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, std::cout, std::cerr, request))
        return *answered;
    if (request.jobs == 0) request.jobs = jobs;
    // Several files are converted side by side, each by a process of its own.
    if (ParallelBatch::Applies(request)) return ParallelBatch(std::move(request), std::cout, std::cerr).Run();
    RegisterProgramResources();
    if (request.files.empty()) return AfxWinMain();

    // A conversion from the command line shows no window.
    if (request.convert) setenv("TONECAST_DISPLAY", "headless", 1);
    const bool convert = request.convert;
    ScriptedSession session(std::move(request), std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    theApp.m_pSession = &session;
    const int status = AfxWinMain();
    theApp.m_pSession = nullptr;
    return convert ? session.ExitStatus() : status;
}
