// The About box: from a click on the About button to the box painted on
// the screen, headless. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/win/Dialog.h"
#include "DialogBench.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 50;

ConverterDialog* g_dialog = nullptr;
Clock::time_point g_clicked;
bool g_waiting = false;
std::vector<double> g_times;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void Report() {
    const double first = g_times.front();
    std::sort(g_times.begin(), g_times.end());
    double sum = 0;
    for (double t : g_times) sum += t;
    std::printf("About box, click to painted: median %.2f ms, mean %.2f ms, worst %.2f ms over %d opens "
                "(target 30 ms)\n",
                g_times[g_times.size() / 2], sum / static_cast<double>(g_times.size()), g_times.back(),
                static_cast<int>(g_times.size()));
    std::printf("About box, first open:        %.2f ms (fonts and cursor loaded once)\n", first);
    std::fflush(stdout);
}

// Every tick: open the box, or, once it is up, paint it, take the time and
// close it; after the last round, end the program.
LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog->GetSafeHwnd();
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    HWND top = GetTopModalWindow();
    if (!g_waiting) {
        if (top != dlg) return 0;
        if (static_cast<int>(g_times.size()) == kRounds) {
            KillTimer(hwnd, 1);
            Report();
            win::testing::PressKey(dlg, VK_ESCAPE);
            return 0;
        }
        g_waiting = true;
        g_clicked = Clock::now();
        win::testing::ClickCenter(GetDlgItem(dlg, IDC_ABOUT));
        win::testing::PumpIdle();
        return 0;
    }
    if (top == dlg || top == nullptr || !IsWindowVisible(top)) return 0;
    win::testing::PumpIdle();
    g_times.push_back(MsSince(g_clicked));
    g_waiting = false;
    win::testing::PressKey(top, VK_ESCAPE);
    return 0;
}

}  // namespace

int main() { return RunDialogBench(&BenchProc, g_dialog); }
