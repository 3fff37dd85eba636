// What one conversion costs beside `fluidsynth -F` with the same SoundFont,
// each a process of its own run to its end: wall time, CPU time, voluntary
// context switches and peak memory, for a 1-second file, the public suite's
// test-all-gm-sounds.mid (6 minutes) and a generated 40-minute file; then
// the Open of a 1 MB and a 20 MB MIDI file, by the reader alone and by the
// program's dialog (length probe, presets, player ready to play). Prints markdown tables
// (bench/table puts them in the README); asserts nothing.
//   targets: 1-second file at most 1.0x `fluidsynth -o synth.dynamic-sample-loading=1 -F`;
//            40-minute file's CPU at most 1.05x `fluidsynth -F`'s, context switches within 10x;
//            Open of 20 MB under 1 s and 200 MB, of 1 MB under 100 ms.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMeasures.h"
#include "DialogBench.h"
#include "midi/MidiFixtures.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "support/DialogSession.h"

extern char** environ;

namespace {

using bench::Clock;

// A negative wall time marks a run that failed or never took place; Best and Ratio both test for
// it. The other fields mean something only when wall is not negative.
struct Cost {
    double wall = -1;
    double cpu = 0;
    long switches = 0;
    double peakMb = 0;
};

// The child's own figures (wait4), its output thrown away; wall -1 when it fails.
Cost Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    // The extra variables go in ahead of the inherited ones because getenv returns the first
    // match, so the HOME given here wins over the bench's own.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // These arrays hold pointers into the strings of argv and env, so env must be complete before
    // they are filled: growing it later could move its strings. Both arrays need the closing null.
    std::vector<char*> args, envp;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    for (const std::string& var : env) envp.push_back(const_cast<char*>(var.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Cost cost;
    // The clock starts before the spawn, so process start and library loading are part of the wall
    // time.
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return cost;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. RUSAGE_CHILDREN would add up the CPU time of
    // every child so far and give the largest one's peak memory.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return cost;
    cost.wall = bench::Ms(Clock::now() - start) / 1000;
    cost.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cost.switches = usage.ru_nvcsw;
    // Linux reports ru_maxrss in kilobytes.
    cost.peakMb = usage.ru_maxrss / 1024.0;
    return cost;
}

// The best of `runs` by wall time.
Cost Best(int runs, const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    // Failed runs are passed over, and if none succeeds wall stays -1. All the figures come from
    // the single fastest run, so CPU time and memory belong to the wall time beside them.
    Cost best;
    for (int i = 0; i < runs; ++i) {
        Cost cost = Run(argv, env);
        if (cost.wall >= 0 && (best.wall < 0 || cost.wall < best.wall)) best = cost;
    }
    return best;
}

// Gives "-" when our run failed or there is nothing to divide by; otherwise 1.5 s against 2.0 s
// gives "0.75x".
std::string Ratio(double ours, double theirs) {
    if (ours < 0 || theirs <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", ours / theirs);
    return text;
}

double MusicSeconds(const std::string& path) {
    midi::SmfInfo info;
    midi::SmfError error;
    // The length counts units of 100 ns, so 10000000 is one second. A file that cannot be read
    // counts as 0 s.
    return midi::ReadSmf(path, info, error) ? info.length / 1e7 : 0;
}

}  // namespace

int main() {
    // The process id in the name keeps two benches running at once out of each other's files.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("bench-cost-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "home");
    const std::string soundFont = midi::SoundFontPath();
    // Asked once, up front. Without FluidSynth its costs keep their wall of -1, and the ratio
    // columns show "-".
    const bool haveFluidSynth = Best(1, {"fluidsynth", "--version"}).wall >= 0;

    struct Piece {
        std::string name;
        std::string path;
        int runs;
    } pieces[] = {
        {"1-second file (generated)", (work / "one.mid").string(), 5},
        {"test-all-gm-sounds.mid", TONECAST_SOURCE_DIR "/tests/data/test-midi-files/test-all-gm-sounds.mid", 1},
        {"40-minute file (generated)", (work / "forty.mid").string(), 1},
    };
    midi::fixtures::WriteFile(pieces[0].path, bench::Beats(1));
    midi::fixtures::WriteFile(pieces[2].path, bench::Beats(40 * 60));

    std::printf("SoundFont %s; release build; each a process of its own\n\n", soundFont.c_str());
    std::printf("| file | music | tonecast wall | `fluidsynth -F` wall | ratio | with dynamic loading | ratio | "
                "tonecast CPU | `fluidsynth -F` CPU | ratio | tonecast switches | `fluidsynth -F` switches | "
                "tonecast memory | `fluidsynth -F` memory |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Only the tonecast runs get these; FluidSynth runs in the bench's own environment.
    const std::vector<std::string> env = {"HOME=" + (work / "home").string(), "TONECAST_DISPLAY=headless",
                                          "TONECAST_AUDIO=virtual", "XDG_CONFIG_HOME=", "XDG_STATE_HOME="};
    for (const Piece& piece : pieces) {
        const std::string wav = (work / "out.wav").string();
        // All three renderers write to the same WAV in turn; only their cost matters, and the file
        // is not read back.
        const Cost ours = Best(
            piece.runs, {TONECAST_BINARY_DIR "/src/app/tonecast", "--convert", "-q", "-f", piece.path, "-o", wav}, env);
        Cost theirs, dynamic;
        if (haveFluidSynth) {
            theirs = Best(piece.runs, {"fluidsynth", "-ni", "-q", "-r", "44100", "-F", wav, soundFont, piece.path});
            // With dynamic loading FluidSynth reads only the samples of the presets in use, not
            // the whole SoundFont, which matters most for a short file.
            dynamic = Best(piece.runs, {"fluidsynth", "-ni", "-q", "-r", "44100", "-o",
                                        "synth.dynamic-sample-loading=1", "-F", wav, soundFont, piece.path});
        }
        std::printf("| %s | %.0f s | %.2f s | %.2f s | %s | %.2f s | %s | %.2f s | %.2f s | %s | %ld | %ld | %.0f MB | "
                    "%.0f MB |\n",
                    piece.name.c_str(), MusicSeconds(piece.path), ours.wall, theirs.wall,
                    Ratio(ours.wall, theirs.wall).c_str(), dynamic.wall, Ratio(ours.wall, dynamic.wall).c_str(),
                    ours.cpu, theirs.cpu, Ratio(ours.cpu, theirs.cpu).c_str(), ours.switches, theirs.switches,
                    ours.peakMb, theirs.peakMb);
    }
    if (!haveFluidSynth) std::printf("\n(fluidsynth is not installed: bench/setup installs it)\n");

    struct Dense {
        size_t megabytes;
        std::string path;
        // The read time starts huge so that the first measurement replaces it in the std::min
        // below.
        double readMs = 1e9, readMb = 0, openMs = -1, openMb = 0;
    } dense[] = {{1, (work / "dense-1.mid").string()}, {20, (work / "dense-20.mid").string()}};
    for (Dense& file : dense) {
        midi::fixtures::WriteFile(file.path, bench::DenseFile(file.megabytes << 20));
        // The process's peak never falls, so the difference is only what reading adds above every
        // earlier peak, including that of generating the file. The small file therefore has to
        // come first: after the 20 MB one it would show next to nothing.
        const double before = bench::PeakResidentMb();
        for (int i = 0; i < 3; ++i) {
            midi::SmfInfo info;
            midi::SmfError error;
            const auto start = Clock::now();
            midi::ReadSmf(file.path, info, error);
            file.readMs = std::min(file.readMs, bench::Ms(Clock::now() - start));
        }
        file.readMb = bench::PeakResidentMb() - before;
    }
    // The dialog's Open: the file dialog answered, the button clicked; a
    // small file first, so that the SoundFont's parse is not in the figures.
    {
        TempHome home;
        PrepareProgram(home);
        const std::string warmUp = home.Home() + "/warm-up.mid";
        midi::fixtures::WriteFile(warmUp, bench::Beats(1));
        ConverterDialog dlg;
        theApp.m_pMainWnd = &dlg;
        DialogSession session;
        session.Run(
            dlg,
            [&](CDialog&) {
                const HWND h = dlg.GetSafeHwnd();
                // The answer must be queued before the click, because SendMessageA returns only
                // when the button's handler has finished. The timing of Open below rests on the
                // same fact.
                win::testing::QueueFileDialogAnswer(warmUp);
                SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED), 0);
                for (Dense& file : dense) {
                    const double before = bench::ResidentMb();
                    std::atomic<bool> opening{true};
                    double peak = before;
                    // A second thread samples memory because this one is busy inside SendMessageA.
                    // The process-wide peak would not do, as the reader's runs above have already
                    // raised it. Sampling about once a millisecond can miss a shorter spike.
                    std::thread sampler([&] {
                        while (opening) {
                            peak = std::max(peak, bench::ResidentMb());
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                    });
                    win::testing::QueueFileDialogAnswer(file.path);
                    const auto start = Clock::now();
                    SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED), 0);
                    file.openMs = bench::Ms(Clock::now() - start);
                    opening = false;
                    // The sampler writes peak without a lock, so it may be read only after the
                    // join, which also has to come before the locals the thread refers to go out
                    // of scope.
                    sampler.join();
                    file.openMb = peak - before;
                }
                // Closing the dialog comes after the last file, since the handle is needed for
                // every Open.
                win::testing::RequestClose(h);
            },
            600000);
        // The dialog is a local of this block, so the global pointer is cleared before it is
        // destroyed.
        theApp.m_pMainWnd = nullptr;
    }
    std::printf("\n| MIDI file | read by the reader | its peak memory | Open in the dialog | its peak memory |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Dense& file : dense) {
        std::printf("| %zu MB, dense | %.0f ms | +%.0f MB | %.0f ms | +%.0f MB |\n", file.megabytes, file.readMs,
                    file.readMb, file.openMs, file.openMb);
    }
    std::filesystem::remove_all(work);
    return 0;
}
