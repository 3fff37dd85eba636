#include "app/MidiFileCheck.h"
#include "platform/base/AsciiCase.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// By its name, a MIDI file; other media (a clip with sound) are the
// dialog's to judge.
bool NamedAsMidi(const std::string& path) {
    const std::string extension = AsciiLowered(std::filesystem::path(path).extension().string());
    return extension == ".mid" || extension == ".midi" || extension == ".rmi" || extension == ".kar";
}

}  // namespace

std::optional<std::string> WhyNotMidi(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return "there is no such file";
    if (error) return "cannot be looked at: " + error.message();
    if (std::filesystem::is_directory(status)) return "is a folder, not a MIDI file";
    if (!std::filesystem::is_regular_file(status)) return "is not a plain file, so not a MIDI file";
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string("cannot be read: ") + std::strerror(errno);
    char header[12] = {};
    file.read(header, sizeof header);
    const std::streamsize got = file.gcount();
    if (got == 0) return "is empty, not a MIDI file";
    if (!NamedAsMidi(path)) return std::nullopt;
    // A standard MIDI file, or one wrapped in RIFF as an RMI file.
    if (got >= 4 && std::memcmp(header, "MThd", 4) == 0) return std::nullopt;
    if (got >= 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "RMID", 4) == 0)
        return std::nullopt;
    return "is not a MIDI file (a MIDI file begins with \"MThd\")";
}
