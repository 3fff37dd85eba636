#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ConverterApp.h"
#include "app/ScriptedSession.h"
#include "platform/win/QuitSignals.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    // First of all: a logout or `kill` during a slow start-up (a busy machine,
    // a sanitizer build) must end the program as Escape does, not kill it.
    EndProgramOnQuitSignals();
    StartRequest request;
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, std::cout, std::cerr, request))
        return *answered;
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
