// What keeping a WAV file's header up to date costs while it is recorded,
// as the writer's updates do it: once a wall-clock second flushed to the
// disk first, and every half second of audio without a flush. Prints the
// cost of each kind and their share of a 65-second file's conversion at the
// built-in card's free pace. Not part of the tests.
#include <fcntl.h>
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

// Grows the file by `step` bytes at a time, correcting its header after
// each step through one descriptor, as the writer's updates do; the wall
// time and CPU time of the corrections alone.
struct Cost {
    double cpu = 0;
    double wall = 0;
    int corrected = 0;
};

Cost Measure(const std::string& path, std::size_t step, int steps, bool durable) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Header();
    out.flush();
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    const std::vector<char> chunk(step, '\x11');
    Cost cost;
    for (int s = 0; s < steps; ++s) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        out.flush();
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        cost.corrected += media::CorrectWavSizesOf(fd, durable) == media::WavSizes::Corrected;
        cost.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cost.cpu += CpuSeconds() - cpuBefore;
    }
    close(fd);
    return cost;
}

}  // namespace

int main() {
    const std::string folder = std::filesystem::temp_directory_path() / ("tonecast-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/recording.wav";

    // Once a wall-clock second, flushed to the disk first.
    const Cost durable = Measure(path, kBytesPerSecond, kSeconds, true);
    // Every half second of audio, which at the free pace comes every few
    // milliseconds: no flush.
    const Cost quick = Measure(path, kBytesPerSecond / 2, kSeconds * 2, false);
    std::filesystem::remove_all(folder);

    std::printf("durable updates: %d of %d corrected, %.1f us CPU and %.2f ms wall each (the flush included)\n",
                durable.corrected, kSeconds, durable.cpu / kSeconds * 1e6, durable.wall / kSeconds * 1e3);
    std::printf("at one durable update per second: %.3f %% of one core\n", durable.cpu / kSeconds * 100);
    std::printf("half-second updates: %d of %d corrected, %.1f us CPU and %.3f ms wall each\n", quick.corrected,
                kSeconds * 2, quick.cpu / (kSeconds * 2) * 1e6, quick.wall / (kSeconds * 2) * 1e3);
    // bench_free_conversion converts the 65-second file in about 0.45 s: 130
    // half-second updates in that time, and no durable one (the first falls
    // due a wall-clock second after the start).
    constexpr double kConversionSeconds = 0.45;
    const double perConversion =
        quick.wall / (kSeconds * 2) * 130 + durable.wall / kSeconds * static_cast<int>(kConversionSeconds);
    std::printf("a 65-second file at the free pace: %.2f ms of updates, %.2f %% of a 0.45 s conversion "
                "(target: under 1 %%)\n",
                perConversion * 1e3, perConversion / kConversionSeconds * 100);
    return 0;
}
