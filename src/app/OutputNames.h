// Where each file of a conversion batch is recorded: --output's folder or
// file, or the name the dialog proposes, and never one name for two files.
#pragma once

#include <ostream>
#include <set>
#include <string>

#include "app/CommandLine.h"

class OutputNames {
public:
    // `output` is --output made absolute (empty when not given);
    // `outputIsFolder` says whether it names a folder; `extension` is what
    // a name made here ends with (".wav", or ".flac" for FLAC); `quiet`
    // keeps a changed name unsaid.
    OutputNames(std::string output, bool outputIsFolder, std::string extension = ".wav", bool quiet = false);
    // Makes the files and --output of `request` absolute (relative paths are
    // the shell's: they are resolved before the program starts, which may
    // change the current folder) and returns the names for them.
    static OutputNames ForRequest(StartRequest& request);
    // The output the dialog proposes for `midiFile` when it is opened right
    // after the dialog started: the saved output folder (by default the
    // music folder) and the file's name with ".wav".
    static std::string ProposedAtStart(const std::string& midiFile);

    // The output for `midiFile`: --output's folder or file, or `proposed`
    // (the dialog's NAME.wav, with the extension of the form asked for).
    std::string For(const std::string& midiFile, const std::string& proposed) const;
    // `output`, or a numbered name beside it (x-2.wav, x-3.wav, ...) when an
    // earlier file of this batch was given that name; the change is said on
    // `err`. The name returned is taken.
    std::string Distinct(const std::string& midiFile, const std::string& output, std::ostream& err);

private:
    std::string m_output;
    bool m_outputIsFolder;
    std::string m_extension;
    bool m_quiet;
    std::set<std::string> m_used;
};
