#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ConverterApp.h"
#include "app/ParallelBatch.h"
#include "app/ScriptedSession.h"
#include "app/StandardStreams.h"
#include "platform/win/QuitSignals.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    // First of all: a logout or `kill` during a slow start-up (a busy machine,
    // a sanitizer build) must end the program as Escape does, not kill it.
    EndProgramOnQuitSignals();
    StartRequest request;
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, std::cout, std::cerr, request))
        return *answered;
    // The synthesiser takes the SoundFont from the environment: what the
    // command line chose wins over the settings' choice (ConverterApp), and
    // the conversions of a parallel batch inherit it.
    if (!request.soundFont.empty())
        setenv("TONECAST_SOUNDFONT", std::filesystem::absolute(request.soundFont).c_str(), 1);
    if (request.files.empty() && !request.listDevices) {
        RegisterProgramResources();
        return AfxWinMain();
    }
    // Listing the devices is a run without a window, as a conversion is.
    if (request.listDevices) request.convert = true;
    if (!request.convert) {
        RegisterProgramResources();
        ScriptedSession session(std::move(request), std::cout, std::cerr, false);
        theApp.m_pSession = &session;
        const int status = AfxWinMain();
        theApp.m_pSession = nullptr;
        return status;
    }

    // A conversion from the command line shows no window. A MIDI file read
    // from standard input, or a WAV written to standard output, goes through
    // a file of its own in a private folder.
    setenv("TONECAST_DISPLAY", "headless", 1);
    StandardStreams streams;
    if (const std::optional<int> refused = streams.Redirect(request, std::cerr)) return *refused;
    // Several files are converted side by side, each by a process of its own.
    if (ParallelBatch::Applies(request)) return ParallelBatch(std::move(request), std::cout, std::cerr).Run();
    RegisterProgramResources();
    int status = 0;
    {
        ScriptedSession session(std::move(request), streams.Lines(std::cout), std::cerr, isatty(STDERR_FILENO) != 0);
        theApp.m_pSession = &session;
        AfxWinMain();
        theApp.m_pSession = nullptr;
        session.ReportInterruption(QuitSignalReceived());
        status = session.ExitStatus();
    }
    if (status == 0 && !streams.Deliver(std::cerr)) status = 1;
    if (const int signal = QuitSignalReceived()) return 128 + signal;
    return status;
}
