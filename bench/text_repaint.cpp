// The main dialog repainted with its text laid out by Pango, headless:
// every label, list and the output box drawn again with lines the layout
// cache holds, and with the status line's text new each time (one line laid
// out afresh, as during a conversion), then with the output box holding a
// name in every script. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DialogBench.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;
ConverterDialog* g_dialog = nullptr;

// The text drew as FreeType glyph by glyph before Pango laid it out.
constexpr double kBeforeMs = 0.75;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Median milliseconds of a full repaint, each preceded by `before`.
template <typename Before>
double RepaintMs(HWND dlg, Before before) {
    constexpr int kRounds = 300;
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        before(i);
        const auto t = Clock::now();
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        times.push_back(MsSince(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog->GetSafeHwnd();
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    KillTimer(hwnd, 1);
    win::testing::PumpIdle();
    HWND status = GetDlgItem(dlg, IDC_STATUS);
    HWND output = GetDlgItem(dlg, IDC_OUTPUT_EDIT);

    const double kept = RepaintMs(dlg, [](int) {});
    const double fresh = RepaintMs(
        dlg, [&](int i) { SetWindowTextA(status, ("Status : Recording " + std::to_string(i) + " s").c_str()); });
    SetWindowTextA(output, "~/Music/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB9 "
                           "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.wav");
    const double scripts = RepaintMs(dlg, [](int) {});
    std::printf("full repaint, lines kept laid out:        %.3f ms (target %.2f ms, twice %.2f ms)\n", kept,
                2 * kBeforeMs, kBeforeMs);
    std::printf("full repaint, status line new each time:  %.3f ms\n", fresh);
    std::printf("full repaint, CJK, emoji, Arabic, Hebrew: %.3f ms\n", scripts);
    std::fflush(stdout);
    win::testing::PressKey(dlg, VK_ESCAPE);
    return 0;
}

}  // namespace

int main() { return RunDialogBench(&BenchProc, g_dialog); }
