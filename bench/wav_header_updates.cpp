// What keeping a WAV file's header up to date costs while it is recorded:
// a file grows by one second of audio (176400 bytes) at a time, as the writer
// writes it, and after each second the header is made to cover what is on
// disk (flushed first), as the writer's once-a-second update does. Prints
// the CPU and wall time per update and the share of one core at one update
// per second. Not part of the tests.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/gst/WavHeaderRepair.h"

namespace {

constexpr int kSeconds = 60;
constexpr std::size_t kBytesPerSecond = 44100 * 4;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Header() {
    const auto le32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    // The placeholder sizes a writer starts with.
    return "RIFF" + le32(0x7FFF0024) + "WAVE" + "fmt " + le32(16) + std::string("\x01\x00\x02\x00", 4) + le32(44100) +
           le32(44100 * 4) + std::string("\x04\x00\x10\x00", 4) + "data" + le32(0x7FFF0000);
}

}  // namespace

int main() {
    const std::string folder = std::filesystem::temp_directory_path() / ("tonecast-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/recording.wav";
    std::ofstream out(path, std::ios::binary);
    out << Header();
    const std::vector<char> second(kBytesPerSecond, '\x11');

    double cpu = 0;
    double wall = 0;
    int corrected = 0;
    for (int s = 0; s < kSeconds; ++s) {
        out.write(second.data(), static_cast<std::streamsize>(second.size()));
        out.flush();
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        corrected += media::CorrectWavSizes(path, true) == media::WavSizes::Corrected;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cpu += CpuSeconds() - cpuBefore;
    }
    out.close();
    std::filesystem::remove_all(folder);

    std::printf("header updates: %d of %d seconds corrected\n", corrected, kSeconds);
    std::printf("per update: %.1f us CPU, %.2f ms wall (the flush to disk included)\n", cpu / kSeconds * 1e6,
                wall / kSeconds * 1e3);
    std::printf("at one update per second: %.3f %% of one core (target: under 1 %%)\n", cpu / kSeconds * 100);
    return 0;
}
