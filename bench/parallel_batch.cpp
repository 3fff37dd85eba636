// The public suite's valid MIDI files through one `tonecast --convert` call,
// side by side in as many processes as there are usable cores (--jobs N)
// against one process (--jobs 1). Prints the wall times and the cores;
// asserts nothing.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RealCaches.h"
#include "TimedRun.h"
#include "platform/media/midi/SmfReader.h"
#include "support/TempHome.h"

namespace {

// Times the same batch conversion twice and prints the gain. ValidSuiteFiles picks the inputs and
// adds up their music, then the main function runs the converter on that one list with each job
// count. The single-process run must come first, because its time is the base for the ratio
// printed after the second.
std::vector<std::string> ValidSuiteFiles(double& musicSeconds) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TONECAST_SOURCE_DIR "/tests/data/test-midi-files")) {
        if (entry.path().extension() != ".mid") continue;
        midi::SmfInfo info;
        midi::SmfError error;
        // Reading each file here drops the ones the reader refuses, so they reach neither the
        // batch nor the music total.
        if (!midi::ReadSmf(entry.path().string(), info, error)) continue;
        files.push_back(entry.path().string());
        // Lengths are in units of 100 ns: 35,000,000 adds 3.5 s.
        musicSeconds += info.length / 1e7;
    }
    // Directory order is unspecified; sorting gives a repeatable argument order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main() {
    KeepRealCaches();
    TempHome home;
    setenv("TONECAST_AUDIO", "virtual", 1);
    double musicSeconds = 0;
    const std::vector<std::string> files = ValidSuiteFiles(musicSeconds);
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts the cores this process may run on, so a run pinned to 4 cores of a
    // larger machine uses 4 jobs.
    sched_getaffinity(0, sizeof cores, &cores);
    const int usable = CPU_COUNT(&cores);

    std::printf("%zu valid files of the public suite, %.1f s of music; %d usable cores\n", files.size(), musicSeconds,
                usable);
    double oneProcess = 0;
    for (const int jobs : {1, usable}) {
        // Separate output folders keep the second run from meeting the first one's files.
        const std::string out = home.Home() + "/jobs-" + std::to_string(jobs) + "/";
        std::filesystem::create_directories(out);
        std::vector<std::string> argv = {TONECAST_BINARY_DIR "/src/app/tonecast", "--convert"};
        argv.insert(argv.end(), files.begin(), files.end());
        argv.insert(argv.end(), {"--output", out, "--jobs", std::to_string(jobs)});
        const double seconds = bench::TimedRun(argv);
        if (jobs == 1) oneProcess = seconds;
        std::printf("--jobs %-3d %8.2f s%s", jobs, seconds, seconds < 0 ? " (failed)" : "");
        // 40 s against 8 s prints 5.00 times as fast. A failed run has a negative time and gives
        // no ratio, nor does a machine with one usable core.
        if (jobs != 1 && seconds > 0 && oneProcess > 0) std::printf("   %.2f times as fast", oneProcess / seconds);
        std::printf("\n");
    }
    return 0;
}
