// The video window on a 640x480 clip with sound: the time from RenderFile to
// the first frame on screen after Pause, the CPU the process uses while the
// clip plays, and the frames painted more than one frame period after they
// reached the sink while the GUI thread had nothing else to do. Not part of
// the tests.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RealCaches.h"
#include "platform/com/ComPtr.h"
#include "platform/media/DirectShow.h"
#include "platform/media/Testing.h"
#include "platform/system/Utf16.h"
#include "platform/win/Gdi.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"
#include "support/base/ScratchFolder.h"
#include "support/clips/TestClips.h"
#include "platform/start/Start.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kClipSeconds = 5.0;

// Adds user and system time over all the process's threads since it started, so only the
// difference of two readings tells what playback used. With 1 s and 250000 us of user time and 0 s
// and 150000 us of system time the result is 1.4.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window is a bare popup, so the picture area is the full 640x480 and the clip is shown
// without scaling.
HWND MakeOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "VideoBenchOwner";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "VideoBenchOwner", "Video Window", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOW);
    return owner;
}

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from the low byte: 0xFFFF00 passes,
// while the owner's white background, 0xFFFFFF, fails on its blue. The wide limits leave room for
// colours that shift a little in coding.
bool FirstBarShows(HWND owner) {
    DWORD pixel = win::testing::PixelAt(owner, clips::BarCentre(1, kWidth), 10) & 0xFFFFFF;
    return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x40;  // yellow
}

}  // namespace

int main() {
    KeepRealCaches();
    ScratchFolder scratch("tonecast-bench-video");
    setenv("XDG_STATE_HOME", scratch.Path().c_str(), 1);
    // Pictures as a viewer sees them: running free, the card would show
    // them as fast as it takes the sound.
    std::filesystem::create_directories(scratch / "tonecast");
    // The stream is a temporary, closed at the end of this statement, so the settings are on file
    // before the platform starts.
    std::ofstream(scratch / "tonecast/virtual-card.ini") << "[Card]\npace=real-time\n";
    // The last argument, 0, keeps a value already in the environment, so the bench can also be run
    // on a real display.
    setenv("TONECAST_DISPLAY", "headless", 0);
    std::string clip = scratch / "bars640.ogg";
    clips::ClipShape shape;
    shape.width = kWidth;
    shape.height = kHeight;
    shape.framesPerSecond = 30;
    shape.seconds = kClipSeconds;
    if (!clips::WriteOggClip(clip, shape)) {
        std::fprintf(stderr, "cannot make the clip\n");
        return 1;
    }
    std::string failure;
    if (!platform::Start(&failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND owner = MakeOwner();
    // Handles the messages of the new window now, so that they don't count towards the first
    // frame.
    win::testing::PumpIdle();
    int status = 0;
    {
        // These pointers live in a block of their own and release their interfaces before the
        // owner is destroyed and COM is shut down.
        com::Ptr<IGraphBuilder> graph;
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(graph.Out()));
        com::Ptr<IVideoWindow> video;
        com::Ptr<IMediaControl> control;
        com::Ptr<IMediaEventEx> events;
        graph.As(video);
        graph.As(control);
        graph.As(events);
        // The notify message wakes the loop for each event, as in the player.
        events->SetNotifyWindow(reinterpret_cast<OAHWND>(owner), WM_APP + 1, 0);

        // The time starts before the graph is built, so it covers opening the file, placing the
        // window and decoding up to the first picture.
        Clock::time_point start = Clock::now();
        if (FAILED(graph->RenderFile(sys::Utf8ToUtf16(clip).c_str(), nullptr))) {
            std::fprintf(stderr, "RenderFile failed\n");
            return 1;
        }
        auto handle = reinterpret_cast<OAHWND>(owner);
        // The owner is set before the position, so that 0, 0 means the owner's corner, from which
        // FirstBarShows samples.
        video->put_Owner(handle);
        video->put_MessageDrain(handle);
        video->SetWindowPosition(0, 0, kWidth, kHeight);
        control->Pause();
        bool shown = win::testing::PumpUntil([&] { return FirstBarShows(owner); }, 5000);
        double firstFrameMs = MsSince(start);
        std::printf("first frame after RenderFile + Pause: %.1f ms%s (target: under 200 ms)\n", firstFrameMs,
                    shown ? "" : " (never shown)");

        // Starts the counts afresh after the paused picture, which belongs to the first
        // measurement.
        media::testing::ResetVideoFrames();
        double cpuBefore = CpuSeconds();
        start = Clock::now();
        control->Run();
        bool completed = false;
        // Waits at most 5000 + 10000 = 15000 ms, so a clip whose end is not reported can't hang
        // the bench.
        win::testing::PumpUntil(
            [&] {
                LONG code = 0;
                LONG_PTR p1 = 0, p2 = 0;
                // Empties the queue on each call, since several events may be waiting, and frees
                // the parameters of each one taken. The completion is remembered across calls.
                while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                    events->FreeEventParams(code, p1, p2);
                    completed = completed || code == EC_COMPLETE;
                }
                return completed;
            },
            static_cast<int>(kClipSeconds * 1000) + 10000);
        double wallSeconds = MsSince(start) / 1000.0;
        // Read before Stop, so that tearing playback down is not counted. 0.4 s of CPU in 5.0 s of
        // wall time prints as 8 %.
        double cpu = CpuSeconds() - cpuBefore;
        control->Stop();
        media::testing::VideoFrameCounts frames = media::testing::VideoFrames();
        std::printf("played %.1f s of a %.1f s clip in %.2f s%s\n", kClipSeconds, kClipSeconds, wallSeconds,
                    completed ? "" : " (no end seen)");
        std::printf("CPU while playing: %.1f %% of one core (target: under 10 %%)\n", 100.0 * cpu / wallSeconds);
        std::printf("frames: %d arrived, %d painted, %d painted late by more than a frame period, %d never shown "
                    "(target: 0 late)\n",
                    frames.arrived, frames.painted, frames.late, frames.neverShown);
        // Missed targets don't fail the run; a first frame or an end that was not seen does.
        status = shown && completed ? 0 : 1;
    }
    DestroyWindow(owner);
    CoUninitialize();
    return status;
}
