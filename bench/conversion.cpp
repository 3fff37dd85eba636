// A whole conversion as a person does it, headless, on the built-in card at
// the pace of real time (as on a real card): the open of
// a MIDI file (probe, caption, player loaded), the length probe of a
// three-minute file, and the conversion of a one-minute file: how soon it
// ends after the music, whether the WAV holds every sample (no dropout), CPU
// and memory. Prints figures; asserts nothing.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchMeasures.h"
#include "DialogBench.h"
#include "app/ConverterApp.h"
#include "dialog/ConverterDialog.h"
#include "midi/MidiFixtures.h"
#include "platform/media/midi/MidiRender.h"
#include "platform/media/midi/SmfReader.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"
#include "support/DialogSession.h"
#include "support/TempHome.h"
#include "support/base/WavFile.h"

namespace {

using bench::Beats;
using bench::Clock;
using bench::CpuSeconds;
using bench::Dropouts;
using bench::Ms;
using bench::ResidentMb;
using bench::Text;

}  // namespace

// The measuring happens in the lambda that the session runs while the dialog is up; its figures
// land in main's locals. Once the dialog has closed, the WAV is read back and set against an
// offline render of the same MIDI file.
int main() {
    TempHome home;
    PrepareProgram(home);
    // At this pace the one-minute file takes at least about a minute to convert, which the limits
    // of 120000 and 180000 below have to leave room for.
    home.SetCardPace("real-time");

    const std::string minute = home.Home() + "/minute.mid";
    const std::string three = home.Home() + "/three.mid";
    midi::fixtures::WriteFile(minute, Beats(60));
    midi::fixtures::WriteFile(three, midi::fixtures::ThreeMinutes());

    ConverterDialog dlg;
    theApp.m_pMainWnd = &dlg;
    DialogSession session;
    double openMs = 0, probeMs = 0, laterProbeMs = 0, endLatencyMs = 0, cpu = 0, wallSeconds = 0, recordingMb = 0;
    session.Run(
        dlg,
        [&](CDialog&) {
            HWND h = dlg.GetSafeHwnd();
            // The path goes straight into the dialog's buffer, so ReadTotalTime can be timed
            // without the rest of Open.
            std::snprintf(dlg.m_szMidiFile, sizeof dlg.m_szMidiFile, "%s", three.c_str());
            // The first probe carries the one-time loading, the second does not. Anything that
            // loads the SoundFont earlier would make the first figure meaningless.
            auto t = Clock::now();
            dlg.ReadTotalTime();
            probeMs = Ms(Clock::now() - t);
            t = Clock::now();
            dlg.ReadTotalTime();
            laterProbeMs = Ms(Clock::now() - t);

            // Queued before the click, because SendMessageA returns only when the Open handler is
            // done and the file dialog needs its answer during that call.
            win::testing::QueueFileDialogAnswer(minute);
            t = Clock::now();
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_CLICKED), 0);
            openMs = Ms(Clock::now() - t);

            const double cpuBefore = CpuSeconds();
            const auto start = Clock::now();
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_CONVERT, BN_CLICKED), 0);
            Clock::time_point musicEnd{};
            win::testing::PumpUntil(
                [&] {
                    // A default time_point means the end has not been seen yet. The first check
                    // that finds the player stopped sets it, and later checks leave it alone.
                    if (musicEnd == Clock::time_point{} && g_pClipPlayer != nullptr &&
                        g_pClipPlayer->m_state == Stopped)
                        musicEnd = Clock::now();
                    // Memory is sampled at each check of the condition, so the figure is the
                    // highest value seen, not necessarily the true peak.
                    recordingMb = std::max(recordingMb, ResidentMb());
                    return Text(GetDlgItem(h, IDC_STATUS)) == "Status : Ready";
                },
                120000);
            const auto ready = Clock::now();
            // -1 says the player was never seen stopped. Otherwise, music ending 61.0 s after the
            // click and Ready at 61.2 s give 200 ms.
            endLatencyMs = musicEnd == Clock::time_point{} ? -1 : Ms(ready - musicEnd);
            wallSeconds = Ms(ready - start) / 1000;
            cpu = CpuSeconds() - cpuBefore;
            // Ends the dialog so that the session can return; the window handle is not used after
            // this.
            win::testing::RequestClose(h);
        },
        180000);
    theApp.m_pMainWnd = nullptr;

    const WavFile wav = ReadWavFile(home.MusicFolder() + "/minute.wav");
    midi::SmfInfo info;
    midi::SmfError error;
    midi::ReadSmf(minute, info, error);
    // Both signals are reduced to the left channel, so one element is one frame. That is why the
    // size divided by 44100 below gives seconds, and why a fault on the right channel alone would
    // not show in these figures.
    const std::vector<float> reference = LeftChannel(midi::RenderOffline(info));
    const std::vector<float> recorded = LeftChannel(wav.samples);

    std::printf("length probe of a three-minute MIDI file: %.1f ms the first time (it loads the SoundFont), "
                "%.1f ms later (target 50 ms)\n",
                probeMs, laterProbeMs);
    std::printf("open of a one-minute MIDI file:           %.1f ms (target 100 ms)\n", openMs);
    std::printf(
        "conversion of one minute:                  %.2f s of wall time, WAV %.2f s, music with its tail %.2f s\n",
        wallSeconds, wav.Seconds(), double(reference.size()) / 44100);
    std::printf("end of the conversion after the music:     %.0f ms (target 500 ms)\n", endLatencyMs);
    std::printf("dropouts in the recording:                 %d\n", Dropouts(recorded));
    std::printf("correlation with the offline render:       %.4f\n", AlignedCorrelation(reference, recorded, 64));
    // The lower bound of 0.001 keeps the division defined if no wall time was recorded. 6.2 s of
    // CPU over 62 s prints as 10 %.
    std::printf("CPU during the conversion:                 %.1f %% of one core (target 15 %%)\n",
                100.0 * cpu / std::max(wallSeconds, 0.001));
    std::printf("resident memory while recording:           %.1f MB (target 60 MB plus the SoundFont's %.1f MB)\n",
                recordingMb, std::filesystem::file_size(midi::SoundFontPath()) / 1048576.0);
    return 0;
}
