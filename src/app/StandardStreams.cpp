/*
 * Lets "-" stand for standard input or output by putting files in a private folder in its place in
 * the request. Redirect has to come before the request is used, and Deliver after the WAV is
 * finished. An empty m_output means that standard output was not asked for, which leaves Lines and
 * Deliver with nothing to change. The folder lasts as long as the object, whose destructor removes
 * it with its contents.
 */
#include "app/StandardStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Writes all of `size` bytes to `fd`, as pipes take them in parts.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, or the loop could go round without end.
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

StandardStreams::~StandardStreams() {
    if (m_folder.empty()) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

std::string StandardStreams::PrivateFolder(std::ostream& err) {
    if (!m_folder.empty()) return m_folder;
    // A variable that is set but empty counts as unset.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(runtime && *runtime ? runtime
                                      : temp && *temp     ? temp
                                                          : "/tmp") +
                          "/tonecast-stream-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        err << "tonecast: cannot make a private folder in " << pattern.substr(0, pattern.rfind('/')) << ": "
            << std::strerror(errno) << std::endl;
        return "";
    }
    m_folder = name.data();
    return m_folder;
}

// An empty result means go on; otherwise it is the exit status, 2 for a request that cannot be met
// as given and 1 for a failure while preparing it.
std::optional<int> StandardStreams::Redirect(StartRequest& request, std::ostream& err) {
    int fromInput = 0;
    for (const std::string& file : request.files) fromInput += file == "-" ? 1 : 0;
    if (fromInput > 1) {
        err << "tonecast: standard input ('-') can be read only once\n";
        return 2;
    }
    const bool toOutput = request.output == "-";
    if (toOutput && isatty(STDOUT_FILENO)) {
        err << "tonecast: --output - would write the WAV to the terminal; send it to a file or a pipe\n";
        return 2;
    }
    if (fromInput == 0 && !toOutput) return std::nullopt;
    const std::string folder = PrivateFolder(err);
    if (folder.empty()) return 1;
    if (fromInput > 0) {
        const std::string input = folder + "/stdin.mid";
        std::ofstream file(input, std::ios::binary);
        file << std::cin.rdbuf();
        // Closed before the test, so that a failure to write the last buffered bytes is seen too.
        file.close();
        if (!file || std::cin.bad()) {
            err << "tonecast: standard input could not be kept in " << input << "\n";
            return 1;
        }
        for (std::string& name : request.files)
            if (name == "-") name = input;
    }
    if (toOutput) {
        m_output = folder + "/stdout.wav";
        request.output = m_output;
        // What the user gets is the stream: replacing the private file needs no word.
        request.existing = StartRequest::Existing::OverwriteSilently;
    }
    return std::nullopt;
}

std::ostream& StandardStreams::Lines(std::ostream& out) { return m_output.empty() ? out : std::cerr; }

bool StandardStreams::Deliver(std::ostream& err) {
    if (m_output.empty()) return true;
    std::ifstream file(m_output, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last block is usually short and ends the loop, but its bytes still count: 100000
        // bytes come as 65536 and then 34464.
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got > 0 && !WriteAll(STDOUT_FILENO, block.data(), got)) {
            err << "tonecast: the WAV could not be written to standard output: " << std::strerror(errno) << std::endl;
            return false;
        }
    }
    if (file.bad()) {
        err << "tonecast: the finished WAV could not be read back from " << m_output << std::endl;
        return false;
    }
    return true;
}
