/*
 * Turns the program's arguments into either an exit status or a StartRequest for the caller to act
 * on. AnswerCommandLine looks at the first argument: help and version print and give 0, a single
 * plain argument becomes the file to open, and --convert hands the rest of the line to
 * ReadConvert. Both functions share one convention: an empty optional means "go on and start", and
 * a number means the run ends with it. Bad arguments go through Refuse, which writes to the error
 * stream and yields 2.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <string>

#include "platform/system/SettingsStore.h"

namespace {

// The settings store is built here just to ask for its path, so the help shows where this user's
// settings really are.
void PrintUsage(std::ostream& out) {
    // The company and name that ConverterApp gives the settings store.
    const sys::SettingsStore settings("Quillmoor", "tonecast");
    out << "Usage: tonecast [FILE]\n"
           "       tonecast --convert FILE... [--output FOLDER/ | --output FILE.wav]\n"
           "       tonecast --help | --version\n"
           "\n"
           "Turns a MIDI file into a WAV file: it plays the file through the synthesiser and at the same\n"
           "moment records the sound card's loop-back line (\"Stereo Mix\") into a RIFF WAVE file.\n"
           "\n"
           "  FILE             opens FILE at start-up, as Open does\n"
           "  --convert FILE...\n"
           "                   converts each FILE in turn without a window, with the saved settings\n"
           "                   (device, line, output folder); prints one line per converted file\n"
           "                   (output, music length, time taken) and every message as\n"
           "                   \"tonecast: CAPTION: TEXT\" on standard error; exits 0 when every file\n"
           "                   was converted, 1 otherwise. Settings are not written.\n"
           "  --output PATH    where the WAV files go: a folder (a path ending in '/' or an existing\n"
           "                   folder) receives NAME.wav for each NAME.mid; a file name is taken as it\n"
           "                   stands (one FILE only). Without it: the last output folder.\n"
           "\n"
           "Environment:\n"
           "  TONECAST_DISPLAY=headless  run without a window (nothing is shown; for scripts and tests);\n"
           "                             gtk or unset: a window on the display DISPLAY or WAYLAND_DISPLAY\n"
           "                             names, and an error when none answers\n"
           "  TONECAST_AUDIO             unset: the built-in virtual sound card, followed by the sound\n"
           "                             server's cards when PulseAudio or PipeWire answers; virtual:\n"
           "                             the built-in card alone; pulse: the server's cards are\n"
           "                             required (an error when no server answers)\n"
           "\n"
           "Settings: "
        << settings.Path()
        << "\n"
           "  ($XDG_CONFIG_HOME/Quillmoor/tonecast.ini, default ~/.config), group [Option]\n";
}

// Returns the status instead of exiting, so a caller can write `return Refuse(...)` and have the 2
// become its own optional result.
int Refuse(std::ostream& err, const std::string& why) {
    err << "tonecast: " << why << "\n"
        << "Try 'tonecast --help'.\n";
    return 2;
}

// A lone "-" and an empty argument are not options; both are treated as file names.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Starts at argument 2, after the program name and --convert. Files and --output may come in any
// order.
std::optional<int> ReadConvert(int argc, const char* const* argv, std::ostream& err, StartRequest& request) {
    request.convert = true;
    bool outputGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind with position 0 is a prefix test. "--outputs" matches neither form and is refused
        // below as an unknown option.
        if (arg == "--output" || arg.rfind("--output=", 0) == 0) {
            if (outputGiven) return Refuse(err, "--output given twice");
            if (arg == "--output" && i + 1 >= argc) return Refuse(err, "--output needs a folder or a file");
            // The increment consumes the value, so the loop does not see it again as a file or
            // option. "--output=a.wav" carries its value itself and gives "a.wav".
            request.output = arg == "--output" ? argv[++i] : arg.substr(std::string("--output=").size());
            // Catches "--output=" and an empty argument; an empty output in the request stands for
            // "not given".
            if (request.output.empty()) return Refuse(err, "--output needs a folder or a file");
            outputGiven = true;
        } else if (IsOption(arg)) {
            return Refuse(err, "unknown option '" + arg + "'");
        } else {
            request.files.push_back(arg);
        }
    }
    if (request.files.empty()) return Refuse(err, "--convert needs at least one MIDI file");
    // Checked after the loop because --output may stand before the files. With two files, "out/"
    // passes, and "out" passes only if that folder exists.
    if (outputGiven && request.files.size() > 1 && !NamesFolder(request.output))
        return Refuse(err, "--output names one file, but there are " + std::to_string(request.files.size()) +
                               " to convert; give a folder (ending in '/')");
    return std::nullopt;
}

}  // namespace

bool NamesFolder(const std::string& path) {
    std::error_code error;
    // The error_code form makes a missing path answer false instead of throwing.
    return (!path.empty() && path.back() == '/') || std::filesystem::is_directory(path, error);
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                     StartRequest& request) {
    request = StartRequest{};
    if (argc <= 1) return std::nullopt;
    const std::string first = argv[1];
    if (argc == 2 && (first == "--help" || first == "-h")) {
        PrintUsage(out);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        out << "tonecast " TONECAST_VERSION "\n";
        return 0;
    }
    if (first == "--convert") return ReadConvert(argc, argv, err, request);
    if (argc == 2 && !IsOption(first)) {
        request.files.push_back(first);
        return std::nullopt;
    }
    // The first argument that is not answered: a misspelt option, what
    // follows --help or --version, or a second file to open.
    const bool answerable = first == "--help" || first == "-h" || first == "--version";
    // argv[2] exists whenever it is read: with two arguments, these cases have returned above.
    // "a.mid b.mid" names b.mid as unexpected, "--help -x" names -x as an unknown option, and a
    // misspelt "--hepl" names itself.
    const std::string wrong = answerable || !IsOption(first) ? argv[2] : first;
    return Refuse(err, (IsOption(wrong) ? "unknown option '" : "unexpected argument '") + wrong + "'");
}
