#include "app/CommandLine.h"

#include <string>

#include "platform/system/SettingsStore.h"

namespace {

void PrintUsage(std::ostream& out) {
    // The company and name that ConverterApp gives the settings store.
    const sys::SettingsStore settings("Quillmoor", "tonecast");
    out << "Usage: tonecast [--help | --version]\n"
           "\n"
           "Turns a MIDI file into a WAV file: it plays the file through the synthesiser and at the same\n"
           "moment records the sound card's loop-back line (\"Stereo Mix\") into a RIFF WAVE file.\n"
           "\n"
           "Environment:\n"
           "  TONECAST_DISPLAY=headless  run without a window (nothing is shown; for scripts and tests);\n"
           "                             gtk or unset: a window on the display DISPLAY or WAYLAND_DISPLAY\n"
           "                             names, and an error when none answers\n"
           "  TONECAST_AUDIO=virtual     the built-in virtual sound card (the default); pulse asks for\n"
           "                             the sound server's cards, which this version does not have yet\n"
           "                             (the built-in card is used)\n"
           "\n"
           "Settings: "
        << settings.Path()
        << "\n"
           "  ($XDG_CONFIG_HOME/Quillmoor/tonecast.ini, default ~/.config), group [Option]\n";
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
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
    // The first argument that is not answered: the file a person hoped to
    // open, a misspelt option, or what follows --help or --version.
    const bool answerable = first == "--help" || first == "-h" || first == "--version";
    const std::string wrong = answerable ? argv[2] : first;
    const bool option = wrong.size() > 1 && wrong[0] == '-';
    err << "tonecast: " << (option ? "unknown option '" : "unexpected argument '") << wrong << "'\n"
        << "Try 'tonecast --help'.\n";
    return 2;
}
