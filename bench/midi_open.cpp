// The reader's side of Open: the length probe of a large MIDI file, and the
// refusal of a file far larger than any MIDI file, with the memory each takes.
//   bench_midi_open        (targets: 1 MB read under 100 ms; 600 MB refused
//                           under 50 ms with under 10 MB of extra memory)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchMeasures.h"
#include "midi/MidiFixtures.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/media/midi/SmfReader.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double bestMs = 1e9;
    double medianMs = 0;
    double peakGrowthMb = 0;
    bool read = false;
    midi::SmfError error;
    int64_t length = 0;
};

Figures Measure(const std::string& path, int runs) {
    Figures f;
    std::vector<double> times;
    double before = bench::PeakResidentMb();
    for (int i = 0; i < runs; ++i) {
        midi::SmfInfo info;
        auto start = Clock::now();
        f.read = midi::ReadSmf(path, info, f.error);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        f.length = info.length;
    }
    f.peakGrowthMb = bench::PeakResidentMb() - before;
    std::sort(times.begin(), times.end());
    f.bestMs = times.front();
    f.medianMs = times[times.size() / 2];
    return f;
}

void Print(const char* name, const Figures& f) {
    std::printf("%-40s median %9.3f ms  best %9.3f ms  peak RSS +%7.1f MB  %s\n", name, f.medianMs, f.bestMs,
                f.peakGrowthMb,
                f.read ? ("read, " + std::to_string(f.length / midi::kUnitsPerSecond) + " s").c_str()
                       : ("refused: " + f.error.text).c_str());
}

std::string Sparse(const std::string& path, off_t size) {
    midi::fixtures::WriteFile(path, midi::fixtures::CMajorScale(0));
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0 || ::ftruncate(fd, size) != 0) std::perror(path.c_str());
    if (fd >= 0) ::close(fd);
    return path;
}

}  // namespace

int main() {
    char folder[] = "/tmp/bench_midi_open.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    // The refusal first, while the peak resident size is still the program's own.
    std::string huge = Sparse(dir + "/huge.mid", off_t{600} << 20);
    Print("600 MB sparse file named .mid", Measure(huge, 20));

    midi::fixtures::Bytes dense = bench::DenseFile(1 << 20);
    std::string oneMb = dir + "/dense-1mb.mid";
    midi::fixtures::WriteFile(oneMb, dense);
    Print(("dense " + std::to_string(dense.size() / 1024) + " KB file").c_str(), Measure(oneMb, 20));

    // Near the worst a file within the bound can cost: millions of four-byte events.
    midi::fixtures::Bytes worst = bench::DenseFile(midi::kMaxFileBytes - 1024);
    std::string worstPath = dir + "/dense-64mb.mid";
    midi::fixtures::WriteFile(worstPath, worst);
    Print(("dense " + std::to_string(worst.size() >> 20) + " MB file (the bound)").c_str(), Measure(worstPath, 3));

    for (const std::string& path : {huge, oneMb, worstPath}) std::remove(path.c_str());
    rmdir(folder);
    return 0;
}
