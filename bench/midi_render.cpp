// Renders dense MIDI files offline and prints what the synthesiser's gain
// must be judged by: peak level and clipped samples, with the render time;
// then the same figures after the safety limiter, which is what gets played
// and recorded.
//   bench_midi_render [FILE.mid...]   (default: the test suite's dense files
//                                      and a three-minute generated file)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SoundFont.h"

namespace {

// Measures how loud a piece renders and how fast, taking each one through the same path. The main
// function collects paths, or falls back to a generated piece and the suite's files, and turns
// each into an SmfInfo. Print then has Measure render that SmfInfo twice, with limiting off and
// then on, and puts both results on one line. Each render is held whole in memory, so long pieces
// cost memory as well as time. The SoundFont has to be usable before the first render, which is
// why it is checked ahead of everything else.
struct Figures {
    double renderMs = 0;
    double audioSeconds = 0;
    // Stays at minus infinity when the render is empty or entirely silent.
    double peakDbfs = -INFINITY;
    size_t clipped = 0;
};

Figures Measure(const midi::SmfInfo& info, midi::Limiting limiting) {
    Figures figures;
    auto start = std::chrono::steady_clock::now();
    std::vector<float> samples = midi::RenderOffline(info, nullptr, limiting);
    // The clock stops before the samples are scanned, so the peak search does not count as render
    // time.
    figures.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The samples are interleaved, so dividing by the channel count first gives frames, and frames
    // over the rate give seconds.
    figures.audioSeconds = static_cast<double>(samples.size() / midi::kRenderChannels) / midi::kRenderRate;
    float peak = 0;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
        // Exactly full scale does not count as clipped. Samples are counted, not frames, so one
        // frame over the limit in two channels adds 2.
        if (std::fabs(sample) > 1.0f) ++figures.clipped;
    }
    // A peak of 0.5 gives about -6.0 dBFS and 2.0 gives about +6.0; zero is kept away from the
    // logarithm.
    if (peak > 0) figures.peakDbfs = 20 * std::log10(peak);
    return figures;
}

void Print(const std::string& name, const midi::SmfInfo& info) {
    Figures f = Measure(info, midi::Limiting::Off);
    Figures limited = Measure(info, midi::Limiting::On);
    // The speed is seconds of audio over seconds of rendering: 180 s rendered in 900 ms prints
    // 200x. The floor of 0.001 ms keeps the division finite.
    std::printf("%-36s music %7.2f s  audio %7.2f s  render %8.1f ms (%6.0fx real time)  peak %6.1f dBFS  clipped %zu"
                "  | limited: render %8.1f ms  peak %6.1f dBFS  clipped %zu\n",
                name.c_str(), static_cast<double>(info.length) / midi::kUnitsPerSecond, f.audioSeconds, f.renderMs,
                f.audioSeconds * 1000 / std::max(f.renderMs, 1e-3), f.peakDbfs, f.clipped, limited.renderMs,
                limited.peakDbfs, limited.clipped);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::string problem = midi::SoundFontProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    std::printf("SoundFont %s\n", midi::SoundFontPath().c_str());
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) paths.push_back(argv[i]);
    // Files named on the command line replace the whole default set, the generated piece included.
    if (paths.empty()) {
        const std::string suite = std::string(TONECAST_SOURCE_DIR) + "/tests/data/test-midi-files/";
        for (const char* name : {"test-c-major-scale.mid", "test-all-gm-sounds.mid", "test-all-gm-percussion.mid",
                                 "test-multichannel-chords-0.mid", "test-multichannel-chords-1.mid",
                                 "test-multichannel-chords-2.mid", "test-multichannel-chords-3.mid",
                                 "test-all-gm2-sounds.mid", "test-all-gs-sounds.mid", "test-all-xg-sounds.mid"}) {
            paths.push_back(suite + name);
        }
        midi::SmfInfo info;
        midi::SmfError error;
        if (midi::ParseSmf(midi::fixtures::ThreeMinutes(), info, error)) Print("three minutes (generated)", info);
    }
    for (const std::string& path : paths) {
        midi::SmfInfo info;
        midi::SmfError error;
        // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole path
        // becomes the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // A refused file gets a line of its own and the rest still run; the exit status stays 0.
        if (!midi::ReadSmf(path, info, error)) {
            std::printf("%-36s refused: %s\n", name.c_str(), error.text.c_str());
            continue;
        }
        Print(name, info);
    }
    return 0;
}
