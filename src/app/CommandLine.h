// What `tonecast` does with its arguments before it opens a window: --help
// and --version answer and end the run; a file is opened at start-up; with
// --convert the files are converted without a window.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the program is asked to do once it starts.
struct StartRequest {
    std::vector<std::string> files;  // the one to open, or those to convert
    bool convert = false;
    std::string output;  // --output: a folder or (for one file) a file; empty when not given
    // --jobs: how many conversions run at once; 0 until given (the number of
    // cores).
    int jobs = 0;
    // What is done with an output file that exists already.
    enum class Existing { OverwriteSaying, OverwriteSilently, Keep };
    Existing existing = Existing::OverwriteSaying;  // --force, --no-clobber
    // --device and --line: a number in the lists, or a name (or a part of
    // one that only one item has); empty: the saved choice.
    std::string device{};
    std::string line{};
    bool listDevices = false;  // --list-devices
    // --rate and --format: the form the WAV (or FLAC) file is kept in.
    int rate = 44100;
    std::string format = "wav16";  // wav16, wav24, wav32f, flac, flac24
    std::string soundFont{};       // --soundfont: empty for the setting's choice or the default
    bool quiet = false;            // -q: errors only
    bool verbose = false;          // -v: also what each step chose
};

// True when an --output path names a folder: it ends with '/' or is an
// existing folder.
bool NamesFolder(const std::string& path);

// The exit status when the arguments are answered here (0 for --help and
// --version, 2 for arguments that make no sense), or nothing when the
// program is to start as `request` says.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                     StartRequest& request);
