// The driver's run: its hidden window whose timer ticks the script along,
// printing what a user would see (captions, message boxes, dialogs), one
// step per tick, and waiting, failing and finishing.
#include "driver/Driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "driver/WindowText.h"
#include "platform/afx/Afx.h"
#include "platform/win/Dialog.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"
#include "platform/win/MessageBoxTesting.h"

namespace {

constexpr const char* kDriverClass = "TonecastDriver";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 10;

Driver* g_driver = nullptr;

unsigned long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

Driver::Driver(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {}

void Driver::Start() {
    g_driver = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Driver::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kDriverClass;
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, kDriverClass, "tonecast-driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                               nullptr);
    SetTimer(m_window, kTickTimer, kTickMs, nullptr);

    win::testing::SetMessageBoxObserver([this](const win::testing::MessageBoxInfo& box) {
        m_messageBox = box.box;
        m_messageBoxes.push_back(box.box);
        // A dialog that ended just before the box came is reported first.
        ReportDialogs();
        Print("box: " + OneLine(box.caption) + " | " + OneLine(box.text));
    });
}

LRESULT Driver::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTickTimer && g_driver != nullptr) {
        g_driver->Tick();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Driver::MainWindow() const {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

HWND Driver::TopWindow() const {
    HWND modal = GetTopModalWindow();
    return modal != nullptr ? modal : MainWindow();
}

void Driver::ReportCaption() {
    HWND main = MainWindow();
    if (main == nullptr || !IsWindow(main)) return;
    const std::string caption = WindowText(main);
    if (!m_captionKnown || caption != m_lastCaption) {
        m_captionKnown = true;
        m_lastCaption = caption;
        Print("caption: " + OneLine(caption));
    }
}

bool Driver::IsMessageBox(HWND hwnd) const {
    return std::find(m_messageBoxes.begin(), m_messageBoxes.end(), hwnd) != m_messageBoxes.end();
}

void Driver::ReportDialogs() {
    std::erase_if(m_messageBoxes, [](HWND box) { return !IsWindow(box); });
    // A dialog ends hidden (EndDialog) and is destroyed when its loop returns.
    std::erase_if(m_dialogs, [](const OpenDialog& dialog) {
        if (IsWindow(dialog.hwnd) && IsWindowVisible(dialog.hwnd)) return false;
        Print("dialog closed: " + OneLine(dialog.caption));
        return true;
    });
    // A dialog opens on top of the others, and the driver ticks before it
    // takes the next step, so the top-most modal window is the one to look at.
    HWND top = GetTopModalWindow();
    if (top == nullptr || top == MainWindow() || IsMessageBox(top) || !IsWindowVisible(top)) return;
    const bool known =
        std::any_of(m_dialogs.begin(), m_dialogs.end(), [top](const OpenDialog& dialog) { return dialog.hwnd == top; });
    if (known) return;
    m_dialogs.push_back({top, WindowText(top)});
    Print("dialog: " + OneLine(m_dialogs.back().caption));
}

void Driver::Fail(const ScriptStep& step, const std::string& saw) {
    if (m_failed) return;
    m_failed = true;
    Print("FAIL line " + std::to_string(step.line) + ": " + step.text + ": " + saw);
    m_waiting = nullptr;
    PostQuitMessage(1);
}

void Driver::Wait(const ScriptStep& step, double seconds, std::function<bool()> condition, std::string failure) {
    m_waiting = &step;
    m_waitUntil = NowMs() + static_cast<unsigned long long>(seconds * 1000.0);
    m_condition = std::move(condition);
    m_waitFailure = std::move(failure);
}

void Driver::Tick() {
    if (m_failed || m_finishing) return;
    HWND main = MainWindow();
    if (!m_started) {
        // The script starts once the dialog is up, or once a message box or
        // another dialog shows while it starts.
        const bool boxShowing = m_messageBox != nullptr && IsWindow(m_messageBox);
        HWND modal = GetTopModalWindow();
        const bool dialogShowing = modal != nullptr && modal != main && IsWindowVisible(modal);
        if (!boxShowing && !dialogShowing && (main == nullptr || !IsWindow(main) || !IsWindowVisible(main))) return;
        m_started = true;
    }
    ReportCaption();
    ReportDialogs();
    ReportMenu();

    if (m_waiting != nullptr) {
        const ScriptStep* step = m_waiting;
        if (m_condition && m_condition()) {
            m_waiting = nullptr;
        } else if (NowMs() >= m_waitUntil) {
            m_waiting = nullptr;
            if (!m_succeedAtDeadline) {
                Fail(*step, m_waitFailure);
                return;
            }
        } else {
            return;
        }
    }

    if (m_next >= m_steps.size()) {
        m_finishing = true;
        KillTimer(m_window, kTickTimer);
        PostQuitMessage(0);
        return;
    }
    // The step may open a modal loop (a message box) in which later ticks
    // run the following steps, so it is taken off the list first.
    const ScriptStep& step = m_steps[m_next++];
    RunStep(step);
}

int Driver::Finish() {
    if (m_failed) return 1;
    // The program ended on its own: that is right only for the step that
    // waits for it (running, or next in line: the program may end before
    // that step's first tick), or after the last step.
    std::size_t next = m_next;
    const bool quitAwaited = m_waiting != nullptr && m_waiting->verb == Verb::QuitWait;
    if (!quitAwaited && m_waiting == nullptr && next < m_steps.size() && m_steps[next].verb == Verb::QuitWait) ++next;
    const ScriptStep* unfinished = nullptr;
    if (m_waiting != nullptr && !quitAwaited)
        unfinished = m_waiting;
    else if (next < m_steps.size())
        unfinished = &m_steps[next];
    if (unfinished != nullptr && !m_finishing) {
        Print("FAIL line " + std::to_string(unfinished->line) + ": " + unfinished->text + ": the program ended");
        return 1;
    }
    return 0;
}
