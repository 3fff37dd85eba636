// Start-up to the first complete paint of the main dialog, the cost of a full
// repaint (also with a line laid out afresh each time, and with text in every
// script), and resident memory after start-up, headless. Prints figures;
// asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BenchMeasures.h"
#include "DialogBench.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
ConverterDialog* g_dialog = nullptr;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Milliseconds per full repaint of the dialog, each preceded by `before(i)`.
template <typename Before>
double RepaintMs(HWND dlg, Before before) {
    constexpr int kRounds = 200;
    Clock::duration spent{};
    for (int i = 0; i < kRounds; ++i) {
        before(i);
        const auto t = Clock::now();
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        spent += Clock::now() - t;
    }
    return std::chrono::duration<double, std::milli>(spent).count() / kRounds;
}

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog->GetSafeHwnd();
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    KillTimer(hwnd, 1);
    win::testing::PumpIdle();
    std::printf("start-up to first complete paint: %.1f ms (target 100 ms)\n", MsSince(g_start));
    std::printf("resident memory after start-up:   %.1f MB (target 25 MB)\n", bench::ResidentMb());

    // Text is laid out by Pango; a repaint may cost twice what it did when
    // FreeType drew glyph after glyph (0.75 ms).
    std::printf("full repaint of the main dialog:  %.3f ms (target 2 ms; text laid out by Pango: 1.5 ms)\n",
                RepaintMs(dlg, [](int) {}));
    HWND status = GetDlgItem(dlg, IDC_STATUS);
    std::printf("  with the status line new each time: %.3f ms (one line laid out afresh, as in a conversion)\n",
                RepaintMs(dlg, [&](int i) {
                    SetWindowTextA(status, ("Status : Recording " + std::to_string(i) + " s").c_str());
                }));
    // 日本語の歌 🎹 سلام שלום: fallback faces, shaping and both directions.
    SetWindowTextA(GetDlgItem(dlg, IDC_OUTPUT_EDIT),
                   "~/Music/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB9 "
                   "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.wav");
    std::printf("  with CJK, emoji, Arabic and Hebrew in the output box: %.3f ms\n", RepaintMs(dlg, [](int) {}));
    std::fflush(stdout);
    win::testing::PressKey(dlg, VK_ESCAPE);
    return 0;
}

}  // namespace

int main() {
    g_start = Clock::now();
    return RunDialogBench(&BenchProc, g_dialog);
}
