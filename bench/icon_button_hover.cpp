// The cost of repainting one icon button of the main dialog under the pointer
// (a flat button on the tiled background, as About is), headless: with the
// kept copy of the parent's pixels, and, for comparison, with the copy taken
// afresh before every paint. Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DialogBench.h"
#include "platform/win/Testing.h"
#include "res/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;
ConverterDialog* g_dialog = nullptr;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Milliseconds per repaint of `button`, each preceded by `before`.
template <class Before>
double RepaintMs(HWND button, Before before) {
    constexpr int kRounds = 2000;
    const auto t = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        before();
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
    }
    return MsSince(t) / kRounds;
}

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dlg = g_dialog->GetSafeHwnd();
    if (dlg == nullptr || !IsWindowVisible(dlg)) return 0;
    KillTimer(hwnd, 1);
    win::testing::PumpIdle();

    HWND about = GetDlgItem(dlg, IDC_ABOUT);
    RECT r{};
    GetWindowRect(about, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    win::testing::MouseMove(dlg, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    win::testing::PumpIdle();

    auto* button = static_cast<IconButton*>(CWnd::FromHandlePermanent(about));
    std::printf("About under the pointer: %s\n", button->IsHovering() ? "hovered" : "not hovered (check the bench)");
    std::printf("hover repaint, kept parent copy:    %.4f ms (target 0.2 ms)\n", RepaintMs(about, [] {}));
    std::printf("hover repaint, copy taken each time: %.4f ms (for comparison; repaints the parent beneath too)\n",
                RepaintMs(about, [&] {
                    button->UseParentBackground(FALSE);
                    UpdateWindow(dlg);
                }));
    std::fflush(stdout);
    win::testing::PressKey(dlg, VK_ESCAPE);
    return 0;
}

}  // namespace

int main() { return RunDialogBench(&BenchProc, g_dialog); }
