// The sound server's cards, against a private PulseAudio and a private
// PipeWire server with a null sink, each in a run of its own (a program
// chooses its card once): what choosing the card costs at start-up when a
// server answers (its share of the first paint), and a real-time conversion
// on the null sink's monitor: the WAV's length against the music and its
// tail, gaps, the match with the offline render second by second, CPU.
// Prints figures; asserts nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchMeasures.h"
#include "DialogBench.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "midi/MidiFixtures.h"
#include "platform/audio/SoundCard.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"
#include "support/base/MusicMatch.h"
#include "support/base/SoundServer.h"
#include "support/base/WavFile.h"

namespace {

using bench::Beats;
using bench::Clock;
using bench::CpuSeconds;
using bench::Dropouts;
using bench::FirstSound;
using bench::Ms;

}  // namespace

// One server's figures.
int Measure(ServerKind kind) {
    SoundServer server(kind);
    const char* name = SoundServer::Name(kind);
    if (!server.Running()) {
        std::printf("the private %s server did not start:\n%s\n", name, server.Log().c_str());
        return 1;
    }
    std::printf("--- %s\n", name);
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    TempHome home;
    // The program's start-up opens the card: the server's answer is most of
    // its cost.
    auto t = Clock::now();
    PrepareProgram(home);
    const double chooseMs = Ms(Clock::now() - t);
    audio::SoundCard& card = audio::OpenSoundCard();

    const std::string clip = home.Home() + "/twenty.mid";
    midi::fixtures::WriteFile(clip, Beats(20));
    theApp.WriteProfileInt("Option", "nSoundCaptureIndex", 1);
    ConverterDialog dlg;
    theApp.m_pMainWnd = &dlg;
    DialogSession session;
    double cpu = 0, wallSeconds = 0;
    session.Run(
        dlg,
        [&](CDialog&) {
            HWND h = dlg.GetSafeHwnd();
            win::testing::QueueFileDialogAnswer(clip);
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED), 0);
            const double cpuBefore = CpuSeconds();
            const auto start = Clock::now();
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_CONVERT, BN_CLICKED), 0);
            win::testing::PumpUntil(
                [&] {
                    char status[128] = {};
                    GetWindowTextA(GetDlgItem(h, IDC_STATUS), status, sizeof status);
                    return std::string(status) == "Status : Ready";
                },
                60000);
            wallSeconds = Ms(Clock::now() - start) / 1000;
            cpu = CpuSeconds() - cpuBefore;
            win::testing::RequestClose(h);
        },
        90000);
    theApp.m_pMainWnd = nullptr;

    const WavFile wav = ReadWavFile(home.MusicFolder() + "/twenty.wav");
    midi::SmfInfo info;
    midi::SmfError error;
    midi::ReadSmf(clip, info, error);
    const std::vector<float> reference = LeftChannel(midi::RenderOffline(info));
    const std::vector<float> recorded = LeftChannel(wav.samples);
    const double lead = (double(FirstSound(recorded)) - double(FirstSound(reference))) / 44100;
    const double music = double(reference.size()) / 44100;

    std::printf(
        "start-up, its card chosen, a server answering: %.1f ms (%d devices; part of the first paint, target 150 ms)\n",
        chooseMs, card.CaptureDeviceCount());
    std::printf("conversion of 20 s on the null sink:     %.2f s of wall time\n", wallSeconds);
    std::printf("WAV %.3f s = lead-in %.3f s + %.3f s; music with its tail %.3f s (target: within 50 ms)\n",
                wav.Seconds(), lead, wav.Seconds() - lead, music);
    const MusicMatch match = MatchMusic(reference, recorded);
    std::printf("WAV from the music's start %.3f s, %+.0f ms from the music with its tail (target: within 50 ms)\n",
                match.recordedSeconds, 1000 * (match.recordedSeconds - music));
    std::printf("gaps inside the music:                  %d (target 0); runs of 10 ms of zeros: %d\n", match.gaps,
                Dropouts(recorded));
    std::printf("correlation with the offline render:    %.4f whole, %.4f in its worst second (%d)\n",
                AlignedCorrelation(reference, recorded, 64), match.lowest, match.lowestSecond);
    std::printf("CPU during the conversion:              %.1f %% of one core (target 5 %%)\n",
                100.0 * cpu / std::max(wallSeconds, 0.001));
    return 0;
}

int main(int argc, char** argv) {
    // With an argument the process is one of the children started below and measures one server. A
    // word other than "pipewire" selects PulseAudio.
    if (argc > 1) return Measure(std::string(argv[1]) == "pipewire" ? ServerKind::PipeWire : ServerKind::PulseAudio);
    int failed = 0;
    for (const char* kind : {"pulseaudio", "pipewire"}) {
        // Text still buffered here is written out before the child starts, so the output keeps its
        // order.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            // Running the same executable again gives each server a fresh process, with no card
            // chosen yet.
            execl("/proc/self/exe", argv[0], kind, static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the parent's exit
            // handlers in the copy, and 127 makes the parent count a failure.
            _exit(127);
        }
        int status = 0;
        // The test for a failed fork comes first, since waitpid with -1 would wait for any child.
        // A child ended by a signal counts as failed too, and the loop still goes on to the next
        // server.
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}
