/*
 * Reads the arguments into a StartRequest and decides whether the program goes on.
 * AnswerCommandLine lets OptionReader take the arguments one by one, then checks the combinations
 * that can be judged only when all are known. Throughout, an empty optional means to carry on, and
 * a number is the exit status to end with: 0 after help or version, 2 after a refusal, whose
 * reason Refuse has already written. The reader also remembers which conversion option came first
 * and whether an output was given, for those later checks.
 */
#include "app/CommandLine.h"

#include <sched.h>

#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/system/SettingsStore.h"

namespace {

void PrintUsage(std::ostream& out) {
    // The company and name that ConverterApp gives the settings store.
    const sys::SettingsStore settings("Quillmoor", "tonecast");
    out << "Usage: tonecast [FILE]\n"
           "       tonecast --convert [OPTION]... FILE...\n"
           "       tonecast --list-devices\n"
           "       tonecast --help | --version\n"
           "\n"
           "Turns a MIDI file into a WAV file: it plays the file through the synthesiser and at the same\n"
           "moment records the sound card's loop-back line (\"Stereo Mix\") into a RIFF WAVE file.\n"
           "\n"
           "  FILE             opens FILE at start-up, as Open does\n"
           "  --soundfont PATH plays with this General MIDI SoundFont (.sf2) instead of the one the\n"
           "                   settings name (soundfont= in [Option]) or the system's\n"
           "  --convert FILE...\n"
           "                   converts each FILE without a window, with the saved settings (device,\n"
           "                   line, output folder); prints one line per converted file (output, music\n"
           "                   length, time taken) and every message as \"tonecast: FILE: TEXT\" on\n"
           "                   standard error. Settings are not written. A FILE of '-' is read from\n"
           "                   standard input. Exit status: 0 when every file was converted, 1 when\n"
           "                   some were not, 2 for arguments that make no sense, 128+N after signal N\n"
           "                   (130 for Ctrl+C; the file being recorded is finished and named).\n"
           "\n"
           "  --list-devices   lists the capture devices and their lines, by number and name\n"
           "\n"
           "Options of --convert, anywhere among the files ('--' ends them):\n"
           "  -o, --output PATH  where the WAV files go: a folder (a path ending in '/' or an existing\n"
           "                   folder) receives NAME.wav for each NAME.mid; a file name is taken as it\n"
           "                   stands (one FILE only); '-' writes the WAV to standard output (one FILE\n"
           "                   only). Without it: the last output folder.\n"
           "  --rate HZ        the sample rate of the file, 22050 to 96000 (default 44100, the card's)\n"
           "  --format FORM    wav16 (the card's own, the default), wav24, wav32f (32-bit float), flac\n"
           "                   or flac24; a folder receives NAME.flac for FLAC\n"
           "  -j, --jobs N     converts up to N files at once, each in a process of its own (default:\n"
           "                   the number of cores); the lines come in the order of the files\n"
           "  -f, --force      replaces an existing output file without a word\n"
           "  -n, --no-clobber keeps an existing output file (that FILE counts as not converted);\n"
           "                   without either, an existing file is replaced and a line says so\n"
           "  --device N|NAME  records from this capture device (its number or name in the list,\n"
           "                   or a part of its name that no other has) instead of the saved one\n"
           "  --line N|NAME    records this line of the device (\"Stereo Mix\", say)\n"
           "  -q, --quiet      prints errors only\n"
           "  -v, --verbose    also says what each conversion records and where\n"
           "\n"
           "Environment:\n"
           "  TONECAST_SOUNDFONT         the SoundFont to play with (what --soundfont sets)\n"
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

// Returns the status as well as writing the reason, so a caller can refuse in a single return
// statement.
int Refuse(std::ostream& err, const std::string& why) {
    err << "tonecast: " << why << "\n"
        << "Try 'tonecast --help'.\n";
    return 2;
}

// Counts the cores this process may run on, not those of the machine: bound to 2 of 8 cores, it
// gives 2. If the mask can't be read, the library's count is used, and 1 when that is unknown (0),
// so the result is at least 1.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// The options, in GNU form: anywhere among the files, a long option's value
// after '=' or as the next argument, short flags grouped (-qf), a short
// option's value attached or next (-j4, -j 4), and "--" ending the options.
// A lone "-" is a file name.
class OptionReader {
public:
    // Keeps the argument array and the stream by reference, so both must outlive the reader.
    OptionReader(int argc, const char* const* argv, std::ostream& err) : m_argc(argc), m_argv(argv), m_err(err) {}

    // Nothing when every argument was read into `request`; else the status.
    std::optional<int> Read(StartRequest& request, bool& help, bool& version) {
        bool optionsEnded = false;
        // The loop header does not advance m_next, because Value moves it too. For "--rate 48000
        // a.mid" it goes to 2 here, Value takes 48000 and moves it to 3, and the next round reads
        // a.mid as a file.
        for (m_next = 1; m_next < m_argc;) {
            const std::string arg = m_argv[m_next++];
            // The test for an empty argument comes before the look at its first character. An
            // empty argument is thus kept as a file name, and so is "--force" after "--".
            if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
                request.files.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg.rfind("--", 0) == 0) {
                // Searching from position 0 alone makes this a test for the prefix.
                if (auto status = ReadLong(arg, request, help, version)) return status;
            } else {
                if (auto status = ReadShort(arg, request, help)) return status;
            }
        }
        return std::nullopt;
    }

    // What was given, to check the combinations afterwards.
    bool OutputGiven() const { return m_outputGiven; }
    std::string FirstConversionOption() const { return m_firstConversionOption; }

private:
    std::optional<int> ReadLong(const std::string& arg, StartRequest& request, bool& help, bool& version) {
        // Splits at the first '=', so "--output=a=b" has the value "a=b". Without one, substr
        // takes the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::optional<std::string> attached;
        // An empty value after '=' is still a value: "--output=" is refused and does not take the
        // next argument.
        if (equals != std::string::npos) attached = arg.substr(equals + 1);
        // Sets a switch, or refuses one written with a value, such as "--quiet=yes".
        const auto flag = [&](bool& target) -> std::optional<int> {
            if (attached) return Refuse(m_err, "option '" + name + "' takes no value");
            target = true;
            return std::nullopt;
        };
        // The names down to --soundfont return before Note is called, so they are not held against
        // a command line without --convert.
        if (name == "--help") return flag(help);
        if (name == "--version") return flag(version);
        if (name == "--convert") return flag(request.convert);
        // For the window as much as for a conversion.
        if (name == "--soundfont") return SetText(name, attached, request.soundFont, "a SoundFont (.sf2) file");
        // Notes the name before knowing whether it exists; an unknown one is refused below in any
        // case.
        Note(name);
        if (name == "--quiet") return flag(request.quiet);
        if (name == "--verbose") return flag(request.verbose);
        if (name == "--force" || name == "--no-clobber") {
            bool given = false;
            // The local flag serves only to refuse a value, as in "--force=yes"; the choice itself
            // is stored by SetExisting.
            if (auto status = flag(given)) return status;
            return SetExisting(
                name == "--force" ? StartRequest::Existing::OverwriteSilently : StartRequest::Existing::Keep, name,
                request);
        }
        if (name == "--list-devices") return flag(request.listDevices);
        if (name == "--device") return SetText(name, attached, request.device, "a device's number or name");
        if (name == "--line") return SetText(name, attached, request.line, "a line's number or name");
        if (name == "--output") return SetOutput(name, attached, request);
        if (name == "--rate") return SetRate(name, attached, request);
        if (name == "--format") return SetFormat(name, attached, request);
        if (name == "--jobs") return SetJobs(name, attached, request);
        if (IsFileLike(arg))
            return Refuse(m_err,
                          "unknown option '" + arg + "' (for a file whose name starts with '-', put '--' before it)");
        return Refuse(m_err, "unknown option '" + arg + "'");
    }

    std::optional<int> ReadShort(const std::string& arg, StartRequest& request, bool& help) {
        // Walks the letters after the dash: "-qvf" sets three options, while "-qj4" sets quiet and
        // then ends at j, which takes the 4.
        for (std::size_t i = 1; i < arg.size(); ++i) {
            const char letter = arg[i];
            const std::string name = std::string("-") + letter;
            // A value-taking letter takes the rest of the argument, if any.
            std::optional<std::string> attached;
            // In "-oout" the value is "out". In "-fo out" nothing follows the letter, so Value
            // takes the next argument. An '=' is not skipped here: "-j=4" gives "=4", which is no
            // number.
            if ((letter == 'o' || letter == 'j') && i + 1 < arg.size()) attached = arg.substr(i + 1);
            // Help is left out, as in ReadLong, since it is not an option of a conversion.
            if (letter != 'h') Note(name);
            std::optional<int> status;
            switch (letter) {
            case 'h':
                help = true;
                break;
            case 'q':
                request.quiet = true;
                break;
            case 'v':
                request.verbose = true;
                break;
            case 'f':
                status = SetExisting(StartRequest::Existing::OverwriteSilently, name, request);
                break;
            case 'n':
                status = SetExisting(StartRequest::Existing::Keep, name, request);
                break;
            case 'o':
                return SetOutput(name, attached, request);
            case 'j':
                return SetJobs(name, attached, request);
            default:
                // Judged on the whole argument, so "-song.mid" stops at the unknown s and gets the
                // advice about "--".
                if (IsFileLike(arg))
                    return Refuse(m_err, "unknown option '" + arg +
                                             "' (for a file whose name starts with '-', put '--' before it)");
                // Names the letter and, for a group, where it stood: "-qx" is answered with
                // "unknown option '-x' in '-qx'".
                return Refuse(m_err, "unknown option '" + name + "'" + (arg.size() > 2 ? " in '" + arg + "'" : ""));
            }
            if (status) return status;
        }
        return std::nullopt;
    }

    // The value of an option: attached after '=' (or to a short letter), or
    // the next argument.
    std::optional<std::string> Value(const std::optional<std::string>& attached) {
        if (attached) return attached;
        // Takes the next argument whatever it looks like, which lets "--output -" mean standard
        // output. It also means that "-j --force" is refused, because "--force" is read as the
        // number.
        if (m_next < m_argc) return std::string(m_argv[m_next++]);
        return std::nullopt;
    }

    std::optional<int> SetText(const std::string& name, const std::optional<std::string>& attached, std::string& target,
                               const std::string& what) {
        const std::optional<std::string> value = Value(attached);
        // A refusal leaves the target as it was. When an option of this kind is repeated, the
        // later value replaces the earlier one.
        if (!value || value->empty()) return Refuse(m_err, name + " needs " + what);
        target = *value;
        return std::nullopt;
    }

    std::optional<int> SetOutput(const std::string& name, const std::optional<std::string>& attached,
                                 StartRequest& request) {
        // The short and long forms share this flag, so "-o a --output b" is refused as well.
        if (m_outputGiven) return Refuse(m_err, "--output given twice");
        const std::optional<std::string> value = Value(attached);
        if (!value || value->empty()) return Refuse(m_err, name + " needs a folder or a file");
        request.output = *value;
        m_outputGiven = true;
        return std::nullopt;
    }

    // A whole number from `low` to `high` as the option's value, or nothing.
    std::optional<int> WholeNumber(const std::optional<std::string>& value, int low, int high) {
        if (!value) return std::nullopt;
        std::size_t used = 0;
        int number = 0;
        try {
            // stoi stops at the first character that doesn't fit and throws when there is no
            // number or it is too large for an int. Both exceptions count as no number.
            number = std::stoi(*value, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // The whole text must have been used: "48000Hz" stops after 5 of 7 characters and is
        // refused, as is "4.5" after 1 of 3. Both limits are themselves allowed.
        if (used != value->size() || number < low || number > high) return std::nullopt;
        return number;
    }

    std::optional<int> SetJobs(const std::string& name, const std::optional<std::string>& attached,
                               StartRequest& request) {
        const std::optional<std::string> value = Value(attached);
        constexpr int kMostJobs = 1024;
        // The lowest number accepted is 1, which leaves 0 free to mean that no number was given;
        // AnswerCommandLine relies on this.
        const std::optional<int> jobs = WholeNumber(value, 1, kMostJobs);
        if (!jobs)
            return Refuse(m_err, name + " needs a number of conversions at once, 1 to " + std::to_string(kMostJobs) +
                                     (value ? ", not '" + *value + "'" : ""));
        request.jobs = *jobs;
        return std::nullopt;
    }

    std::optional<int> SetRate(const std::string& name, const std::optional<std::string>& attached,
                               StartRequest& request) {
        const std::optional<std::string> value = Value(attached);
        // A missing value also ends up here as no number, and the message then leaves out the part
        // that quotes it.
        const std::optional<int> rate = WholeNumber(value, kLowestRate, kHighestRate);
        if (!rate)
            return Refuse(m_err, name + " needs a sample rate in Hz, " + std::to_string(kLowestRate) + " to " +
                                     std::to_string(kHighestRate) + (value ? ", not '" + *value + "'" : ""));
        request.rate = *rate;
        return std::nullopt;
    }

    std::optional<int> SetFormat(const std::string& name, const std::optional<std::string>& attached,
                                 StartRequest& request) {
        const std::optional<std::string> value = Value(attached);
        // The spelling must match exactly, so "WAV16" is refused. A new form has to be added here,
        // in the message below and in the usage text.
        for (const char* known : {"wav16", "wav24", "wav32f", "flac", "flac24"}) {
            if (value && *value == known) {
                request.format = known;
                return std::nullopt;
            }
        }
        return Refuse(m_err,
                      name + " is one of wav16, wav24, wav32f, flac, flac24" + (value ? ", not '" + *value + "'" : ""));
    }

    static constexpr int kLowestRate = 22050;
    static constexpr int kHighestRate = 96000;

    std::optional<int> SetExisting(StartRequest::Existing existing, const std::string& name, StartRequest& request) {
        // Repeating the same choice is allowed, as in "-f --force"; the opposite one is refused in
        // either order. The flag is needed because request.existing holds a value even before an
        // option has set it.
        if (m_existingGiven && request.existing != existing)
            return Refuse(m_err, "--force and --no-clobber cannot both be given");
        request.existing = existing;
        m_existingGiven = true;
        (void)name;
        return std::nullopt;
    }

    // Options that only a conversion takes; the first is named when there is
    // no --convert.
    void Note(const std::string& name) {
        // Kept as it was typed, "-q" or "--quiet", so that the message shows the user's own
        // spelling.
        if (m_firstConversionOption.empty()) m_firstConversionOption = name;
    }

    static bool IsFileLike(const std::string& arg) {
        const std::size_t dot = arg.rfind('.');
        // Something must stand between the dash and the last dot: "-a.mid" has its dot at 2 and
        // looks like a file, "-.x" has it at 1 and does not.
        return dot != std::string::npos && dot > 1;
    }

    int m_argc;
    const char* const* m_argv;
    std::ostream& m_err;
    // Index 0 is the program's name. This is always the next argument not yet taken, by the loop
    // or by Value.
    int m_next = 1;
    bool m_outputGiven = false;
    bool m_existingGiven = false;
    std::string m_firstConversionOption;
};

}  // namespace

bool NamesFolder(const std::string& path) {
    std::error_code error;
    // A path ending in '/' counts before the folder exists, while "out" counts only if it is a
    // folder already. With the error code a path that can't be examined gives false instead of an
    // exception.
    return (!path.empty() && path.back() == '/') || std::filesystem::is_directory(path, error);
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                     StartRequest& request) {
    // Clears whatever the caller's object held, so that only this command line shapes the request.
    request = StartRequest{};
    bool help = false;
    bool version = false;
    OptionReader reader(argc, argv, err);
    // A refusal comes before help: with an unknown option beside --help, the status is 2 and no
    // usage is printed.
    if (std::optional<int> status = reader.Read(request, help, version)) return status;
    // As GNU programs do: --help or --version answers whatever else is given.
    if (help) {
        PrintUsage(out);
        return 0;
    }
    if (version) {
        out << "tonecast " TONECAST_VERSION "\n";
        return 0;
    }
    // Handled before the test for --convert, because --list-devices is itself noted as a
    // conversion option and would be refused there.
    if (request.listDevices) {
        if (request.convert || !request.files.empty())
            return Refuse(err, "--list-devices lists the devices and converts nothing; give it alone");
        return std::nullopt;
    }
    // Without --convert the window opens, with at most one file. An option noted by the reader
    // would have no effect there, so it is refused by name.
    if (!request.convert) {
        if (!reader.FirstConversionOption().empty())
            return Refuse(err, reader.FirstConversionOption() + " is an option of --convert");
        if (request.files.size() > 1) return Refuse(err, "unexpected argument '" + request.files[1] + "'");
        return std::nullopt;
    }
    if (request.files.empty()) return Refuse(err, "--convert needs at least one MIDI file");
    // Comes before the folder check, which would refuse "-" too, but with advice about folders.
    if (request.output == "-" && request.files.size() > 1)
        return Refuse(err, "--output - writes one WAV to standard output, but there are " +
                               std::to_string(request.files.size()) + " files to convert");
    // Several files would all be written to one name. "-o out/" passes with two files, "-o
    // out.wav" does not, and without an output option there is nothing to check.
    if (reader.OutputGiven() && request.files.size() > 1 && !NamesFolder(request.output))
        return Refuse(err, "--output names one file, but there are " + std::to_string(request.files.size()) +
                               " to convert; give a folder (ending in '/')");
    // Filled in last, for a conversion that is going ahead; for the window or the device list the
    // number stays as it was.
    if (request.jobs == 0) request.jobs = UsableCores();
    return std::nullopt;
}
