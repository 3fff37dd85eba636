// The free-running built-in card against an offline renderer: Convert to
// "Status : Ready" for a 65-second, a 6-minute and a dense file, beside
// `fluidsynth -F` rendering the same file with the same SoundFont; resident
// memory while converting; ten short files through `tonecast --convert`; and
// whether FluidSynth's synth.cpu-cores keeps its output identical and makes
// the dense render faster. Prints figures; asserts nothing. Needs Debian's
// fluidsynth for the comparison (bench/setup installs it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchMeasures.h"
#include "DialogBench.h"
#include "TimedRun.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"
#include "support/base/FileBytes.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::TimedRun;

// Filled in three passes: the music's length before the dialog runs, Convert's time and memory by
// ConvertAll, and FluidSynth's time after the dialog has closed. A time of -1 means not measured.
struct Piece {
    std::string name;
    std::string path;
    double musicSeconds = 0;
    double convertSeconds = -1;
    double peakMb = 0;
    double fluidsynthSeconds = -1;
};

// TimedRun gives -1 when the program is not in PATH or exits with an error, so either counts as
// not installed.
bool HaveFluidSynth() { return TimedRun({"fluidsynth", "--version"}) >= 0; }

// The time covers the whole process, from its start through loading the SoundFont to its exit, or
// is -1 on failure.
double FluidSynthRender(const std::string& midi, const std::string& wav, int cores) {
    return TimedRun({"fluidsynth", "-ni", "-q", "-r", "44100", "-o", "synth.cpu-cores=" + std::to_string(cores), "-F",
                     wav, midi::SoundFontPath(), midi});
}

double MusicSeconds(const std::string& path) {
    midi::SmfInfo info;
    midi::SmfError error;
    // The length is in units of 100 ns: 650000000 is 65 s.
    return midi::ReadSmf(path, info, error) ? info.length / 1e7 : 0;
}

// Runs inside the dialog's loop and converts the files one after another in the same dialog, so
// later files find whatever the earlier ones left loaded.
void ConvertAll(ConverterDialog& dlg, std::vector<Piece>& pieces) {
    const HWND h = dlg.GetSafeHwnd();
    for (Piece& piece : pieces) {
        win::testing::QueueFileDialogAnswer(piece.path);
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED), 0);
        // Open has returned by now, since SendMessageA waits for its handler; the figure covers
        // Convert alone.
        const auto start = Clock::now();
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_CONVERT, BN_CLICKED), 0);
        // The conversion goes on after the click returns, so messages are pumped until the flag is
        // clear and the status text is back. Memory is sampled each time the condition is checked
        // and is the whole process's, not the growth. If the wait runs out, convertSeconds stays
        // -1.
        const bool ready = win::testing::PumpUntil(
            [&] {
                piece.peakMb = std::max(piece.peakMb, bench::ResidentMb());
                return dlg.m_bConverting == 0 && bench::Text(GetDlgItem(h, IDC_STATUS)) == "Status : Ready";
            },
            600000);
        if (ready) piece.convertSeconds = Ms(Clock::now() - start) / 1000;
    }
    // Ends the dialog, which lets the session in main return; it must follow the last conversion.
    win::testing::RequestClose(h);
}

}  // namespace

int main() {
    TempHome home;
    PrepareProgram(home);

    std::vector<Piece> pieces = {
        {"65-second file", home.Home() + "/sixty-five.mid"},
        {"6-minute file", home.Home() + "/six-minutes.mid"},
        {"test-all-gm-sounds.mid", TONECAST_SOURCE_DIR "/tests/data/test-midi-files/test-all-gm-sounds.mid"},
    };
    // Only the first two files are generated, 65 s being 130 beats at 120 bpm; the third comes
    // from the source tree.
    midi::fixtures::WriteFile(pieces[0].path, bench::Beats(65));
    midi::fixtures::WriteFile(pieces[1].path, bench::Beats(360));
    for (Piece& piece : pieces) piece.musicSeconds = MusicSeconds(piece.path);

    ConverterDialog dlg;
    theApp.m_pMainWnd = &dlg;
    DialogSession session;
    session.Run(
        dlg, [&](CDialog&) { ConvertAll(dlg, pieces); }, 1200000);
    theApp.m_pMainWnd = nullptr;

    const bool fluidsynth = HaveFluidSynth();
    const std::string scratch = home.Home() + "/fluidsynth.wav";
    // The dialog has ended by this point, so FluidSynth does not share the processor with a
    // conversion.
    if (fluidsynth)
        for (Piece& piece : pieces) piece.fluidsynthSeconds = FluidSynthRender(piece.path, scratch, 1);

    std::printf("SoundFont: %s\n", midi::SoundFontPath().c_str());
    if (!fluidsynth) std::printf("fluidsynth is not installed: bench/setup installs it for the comparison\n");
    std::printf("%-24s %8s %12s %10s %14s %8s %10s\n", "file", "music s", "Convert s", "speed", "fluidsynth -F",
                "ratio", "peak MB");
    for (const Piece& piece : pieces) {
        // Above 1 means Convert was slower: 12 s against 10 s is 1.20, just within the target of
        // 1.25. Without a FluidSynth time the ratio prints as 0.
        const double ratio = piece.fluidsynthSeconds > 0 ? piece.convertSeconds / piece.fluidsynthSeconds : 0;
        std::printf("%-24s %8.1f %12.2f %9.0fx %14.2f %8.2f %10.1f\n", piece.name.c_str(), piece.musicSeconds,
                    piece.convertSeconds, piece.convertSeconds > 0 ? piece.musicSeconds / piece.convertSeconds : 0,
                    piece.fluidsynthSeconds, ratio, piece.peakMb);
    }
    std::printf("(target: Convert within 1.25 times fluidsynth -F; memory within 60 MB plus the SoundFont's %.1f MB)\n",
                std::filesystem::file_size(midi::SoundFontPath()) / 1048576.0);

    // Ten short files in one run of the program, as a script would.
    std::vector<std::string> argv = {TONECAST_BINARY_DIR "/src/app/tonecast", "--convert"};
    // All ten paths go to one process, so its start is paid once and shared among them.
    for (int i = 0; i < 10; ++i) {
        const std::string path = home.Home() + "/short" + std::to_string(i) + ".mid";
        midi::fixtures::WriteFile(path, bench::Beats(4));
        argv.push_back(path);
    }
    std::filesystem::create_directories(home.Home() + "/out");
    argv.push_back("--output");
    argv.push_back(home.Home() + "/out/");
    std::printf("tonecast --convert of ten 4-second files: %.2f s in all (target 2 s)\n", TimedRun(argv));

    // Several cores for the dense file: only worth it if FluidSynth's output
    // stays the same and the render gets faster.
    if (fluidsynth) {
        // Relies on the dense file being third in pieces, as does the closing comparison below;
        // keep the indexes in step if the list changes.
        const std::string dense = pieces[2].path;
        const std::string one = home.Home() + "/one-core.wav";
        // The one-core render is kept in a file of its own as the reference, while the renders on
        // 2 and 4 cores overwrite each other. The comparison is byte for byte over the whole WAV
        // file, so a single changed sample makes it "different".
        const double oneCore = FluidSynthRender(dense, one, 1);
        for (int cores : {2, 4}) {
            const std::string many = home.Home() + "/cores.wav";
            const double seconds = FluidSynthRender(dense, many, cores);
            std::printf("fluidsynth -F of test-all-gm-sounds.mid on %d cores: %.2f s (1 core: %.2f s), output %s\n",
                        cores, seconds, oneCore, ReadBytes(one) == ReadBytes(many) ? "identical" : "different");
        }
        std::printf("the conversion %s fluidsynth -F on the dense file (%.2f s against %.2f s)\n",
                    pieces[2].convertSeconds <= oneCore ? "beats" : "does not beat", pieces[2].convertSeconds, oneCore);
    }
    return 0;
}
