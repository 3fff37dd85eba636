// Start-up to the first complete paint of the main dialog, the cost of a full
// repaint, and resident memory after start-up, headless. Prints figures;
// asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DialogBench.h"
#include "platform/win/Testing.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
ConverterDialog* g_dialog = nullptr;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The second field of statm is the resident size in pages. With 4096-byte pages each counts 4 KB,
// so 6400 pages are 25600 KB, or 25 MB.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Each timer tick returns early until the dialog is visible; the first tick after that takes all
// the measurements.
LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog->GetSafeHwnd();
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    // The timer is stopped before messages are pumped, or another tick could enter this procedure
    // again in the middle of the measuring.
    KillTimer(hwnd, 1);
    win::testing::PumpIdle();
    std::printf("start-up to first complete paint: %.1f ms (target 100 ms)\n", MsSince(g_start));
    std::printf("resident memory after start-up:   %.1f MB (target 25 MB)\n", ResidentKb() / 1024.0);

    constexpr int kRounds = 200;
    const auto t = Clock::now();
    // RDW_UPDATENOW paints before the call returns, so 200 rounds are 200 separate repaints and
    // not one merged paint.
    for (int i = 0; i < kRounds; ++i)
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::printf("full repaint of the main dialog:  %.3f ms (target 2 ms)\n", MsSince(t) / kRounds);
    std::fflush(stdout);
    win::testing::PressKey(dlg, VK_ESCAPE);
    return 0;
}

}  // namespace

int main() {
    g_start = Clock::now();
    return RunDialogBench(&BenchProc, g_dialog);
}
