// What the SoundFont costs: the small TimGM6mb and the full FluidR3 side by
// side, with samples loaded as the music needs them (the program) and, for
// comparison, all of them at load (FluidSynth's default). Each figure comes
// from a process of its own, as each start of the program is one.
//   bench_soundfont_loading   (targets with FluidR3: first Open of a 4-second
//                              file 100 ms or less; resident memory while
//                              converting at most 60 MB plus the samples of the
//                              presets in use; render speed no lower than with
//                              every sample loaded)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMeasures.h"
#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/media/midi/Synth.h"
#include "platform/media/midi/Testing.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Font {
    const char* name;
    const char* path;
    bool allSamples;
};

const Font kFonts[] = {
    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2", false},
    {"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2", false},
    {"FluidR3, all at load", "/usr/share/sounds/sf2/FluidR3_GM.sf2", true},
};

struct Figures {
    double ms = 0;            // the Open, or the whole render
    double audioSeconds = 0;  // rendered
    double peakRssMb = 0;
    bool ok = false;
};

// Open as the program's Open does it: the reader's probe, then the renderer
// made and its first buffer rendered (the graph's preroll). With whole, the
// rest of the music is rendered too, a buffer at a time and dropped, as a
// conversion streams it.
Figures Run(const Font& font, const std::string& path, bool whole) {
    midi::testing::OverrideSoundFontPath(font.path);
    midi::testing::LoadAllSamples(font.allSamples);
    Figures f;
    const auto start = Clock::now();
    midi::SmfInfo info;
    midi::SmfError error;
    if (!midi::ReadSmf(path, info, error)) return f;
    std::string problem;
    auto render = midi::MidiRender::Create(info, problem);
    if (!render) return f;
    std::vector<float> block(1024 * midi::kRenderChannels);
    size_t frames = render->Render(block.data(), 1024);
    while (whole) {
        const size_t got = render->Render(block.data(), 1024);
        if (got == 0) break;
        frames += got;
    }
    f.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.audioSeconds = static_cast<double>(frames) / midi::kRenderRate;
    f.peakRssMb = bench::PeakResidentMb();
    f.ok = true;
    return f;
}

// The figures of one run in a child process of its own.
Figures InChild(const Font& font, const std::string& path, bool whole) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const Figures f = Run(font, path, whole);
        const ssize_t written = write(pipeFds[1], &f, sizeof f);
        _exit(written == sizeof f ? 0 : 1);
    }
    close(pipeFds[1]);
    Figures f;
    if (read(pipeFds[0], &f, sizeof f) != sizeof f) f = {};
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return f;
}

// 65 s of four-part chords at 120 bpm on four programs, with a drum on every beat.
midi::fixtures::Bytes SixtyFiveSeconds() {
    midi::fixtures::TrackBuilder track;
    const int program[4] = {0, 48, 32, 73};
    for (int channel = 0; channel < 4; ++channel) track.Program(0, channel, program[channel]);
    for (int beat = 0; beat < 130; ++beat) {
        const int root = 48 + (beat * 5) % 12;
        for (int channel = 0; channel < 4; ++channel) track.NoteOn(0, channel, root + 7 * channel, 90);
        track.NoteOn(0, 9, beat % 2 ? 38 : 36, 100);
        for (int channel = 0; channel < 4; ++channel)
            track.NoteOff(channel == 0 ? 480 : 0, channel, root + 7 * channel);
        track.NoteOff(0, 9, beat % 2 ? 38 : 36);
    }
    return midi::fixtures::Smf(0, 480, {track.Build()});
}

}  // namespace

int main() {
    const std::string folder = std::filesystem::temp_directory_path() / ("bench-soundfont-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string scale = folder + "/scale.mid";
    const std::string long65 = folder + "/sixty-five.mid";
    midi::fixtures::WriteFile(scale, midi::fixtures::CMajorScale(0));
    midi::fixtures::WriteFile(long65, SixtyFiveSeconds());
    const std::string allSounds =
        std::string(TONECAST_SOURCE_DIR) + "/tests/data/test-midi-files/test-all-gm-sounds.mid";

    std::printf("%-34s", "");
    for (const Font& font : kFonts) std::printf("  %24s", font.name);
    std::printf("\n");

    std::printf("%-34s", "first Open of a 4 s file (median)");
    for (const Font& font : kFonts) {
        if (!std::filesystem::exists(font.path)) {
            std::printf("  %24s", "not installed");
            continue;
        }
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) times.push_back(InChild(font, scale, false).ms);
        std::sort(times.begin(), times.end());
        std::printf("  %21.1f ms", times[times.size() / 2]);
    }
    std::printf("\n");

    const struct {
        const char* what;
        std::string path;
    } conversions[] = {{"65 s, five sounds", long65}, {"test-all-gm-sounds.mid (356 s)", allSounds}};
    for (const auto& conversion : conversions) {
        std::vector<Figures> figures;
        for (const Font& font : kFonts) {
            figures.push_back(std::filesystem::exists(font.path) ? InChild(font, conversion.path, true) : Figures{});
        }
        std::printf("%-34s", (std::string(conversion.what) + ": peak RSS").c_str());
        for (const Figures& f : figures) std::printf("  %21.1f MB", f.peakRssMb);
        std::printf("\n%-34s", "  render speed");
        for (const Figures& f : figures) {
            std::printf("  %14.0fx real time", f.ok ? f.audioSeconds * 1000 / std::max(f.ms, 1e-3) : 0.0);
        }
        std::printf("\n");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
