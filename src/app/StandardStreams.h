// "-" on the command line: a MIDI file read from standard input, and
// "--output -", the WAV written to standard output. The conversion itself
// works on files, so each goes through a file in a private folder: the WAV
// reaches standard output only once it is finished, its header sized, so a
// pipe gets the same bytes as a file would.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"

class StandardStreams {
public:
    StandardStreams() = default;
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // Reads standard input into a file and points `request` at it, and at a
    // private output file for "--output -". The exit status when that cannot
    // be done (with the reason on `err`), else nothing.
    std::optional<int> Redirect(StartRequest& request, std::ostream& err);

    // Where the per-file lines go: standard error while standard output
    // carries the WAV.
    std::ostream& Lines(std::ostream& out);

    // Copies the finished WAV to standard output; false (with the reason on
    // `err`) when it cannot be written. True when there is nothing to copy.
    bool Deliver(std::ostream& err);

private:
    std::string PrivateFolder(std::ostream& err);

    std::string m_folder;
    std::string m_output;  // the WAV for standard output, or empty
};
