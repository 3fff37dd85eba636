#include "driver/Driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "driver/KeyNames.h"
#include "platform/afx/Afx.h"
#include "platform/audio/SoundCard.h"
#include "platform/win/dialog/filedialog/FileDialogTesting.h"
#include "platform/display/Display.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"
#include "platform/win/Testing.h"
#include "platform/win/Window.h"

namespace {

constexpr const char* kDriverClass = "TonecastDriver";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 10;

Driver* g_driver = nullptr;

unsigned long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string WindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    return text;
}

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseSeconds(const std::string& text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && seconds >= 0;
}

// "TEXT SECONDS": the seconds are the last word.
bool SplitTrailingSeconds(const std::string& rest, std::string& text, double& seconds)
{
    const auto space = rest.find_last_of(' ');
    if (space == std::string::npos)
        return false;
    text = rest.substr(0, space);
    return ParseSeconds(rest.substr(space + 1), seconds);
}

}  // namespace

Driver::Driver(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {}

void Driver::Start()
{
    g_driver = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Driver::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kDriverClass;
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, kDriverClass, "tonecast-driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               wc.hInstance, nullptr);
    SetTimer(m_window, kTickTimer, kTickMs, nullptr);

    win::testing::SetMessageBoxObserver([this](const win::testing::MessageBoxInfo& box) {
        m_messageBox = box.box;
        Print("box: " + OneLine(box.caption) + " | " + OneLine(box.text));
    });
}

LRESULT Driver::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTickTimer && g_driver != nullptr) {
        g_driver->Tick();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Driver::MainWindow() const
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

HWND Driver::TopWindow() const
{
    HWND modal = GetTopModalWindow();
    return modal != nullptr ? modal : MainWindow();
}

void Driver::ReportCaption()
{
    HWND main = MainWindow();
    if (main == nullptr || !IsWindow(main))
        return;
    const std::string caption = WindowText(main);
    if (!m_captionKnown || caption != m_lastCaption) {
        m_captionKnown = true;
        m_lastCaption = caption;
        Print("caption: " + OneLine(caption));
    }
}

void Driver::Fail(const ScriptStep& step, const std::string& saw)
{
    if (m_failed)
        return;
    m_failed = true;
    Print("FAIL line " + std::to_string(step.line) + ": " + step.text + ": " + saw);
    m_waiting = nullptr;
    PostQuitMessage(1);
}

void Driver::Wait(double seconds, std::function<bool()> condition, std::string failure)
{
    m_waitUntil = NowMs() + static_cast<unsigned long long>(seconds * 1000.0);
    m_condition = std::move(condition);
    m_waitFailure = std::move(failure);
}

void Driver::Tick()
{
    if (m_failed || m_finishing)
        return;
    HWND main = MainWindow();
    if (!m_started) {
        // The script starts once the dialog is up, or once a message box
        // shows while it starts.
        const bool boxShowing = m_messageBox != nullptr && IsWindow(m_messageBox);
        if (!boxShowing && (main == nullptr || !IsWindow(main) || !IsWindowVisible(main)))
            return;
        m_started = true;
    }
    ReportCaption();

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

HWND Driver::Control(const ScriptStep& step, const std::string& idText)
{
    int id = 0;
    if (!ParseInt(idText, id)) {
        Fail(step, "\"" + idText + "\" is not a control id");
        return nullptr;
    }
    HWND top = TopWindow();
    HWND control = top != nullptr ? GetDlgItem(top, id) : nullptr;
    if (control == nullptr)
        Fail(step, "no control " + idText + " in the window \"" + (top ? WindowText(top) : std::string()) + "\"");
    return control;
}

void Driver::Click(HWND control)
{
    win::testing::ClickCenter(control);
}

void Driver::TypeInto(HWND control, const std::string& text)
{
    HWND top = GetAncestor(control, GA_ROOT);
    Click(control);
    win::testing::PressKey(top, 'A', display::ModControl);
    if (text.empty())
        win::testing::PressKey(top, VK_DELETE);
    else
        win::testing::TypeText(top, text);
}

void Driver::Select(HWND combo, int index)
{
    HWND top = GetAncestor(combo, GA_ROOT);
    SetFocus(combo);
    // Open the list, walk to the entry and take it, as a person does with
    // the keyboard: one change, one notification.
    win::testing::PressKey(top, VK_DOWN, display::ModAlt);
    win::testing::PumpIdle();
    win::testing::PressKey(top, VK_HOME);
    for (int i = 0; i < index; ++i)
        win::testing::PressKey(top, VK_DOWN);
    win::testing::PressKey(top, VK_RETURN);
}

bool Driver::Slide(HWND trackbar, int position)
{
    HWND top = GetAncestor(trackbar, GA_ROOT);
    RECT thumb{};
    RECT channel{};
    SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    POINT start{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MapWindowPoints(trackbar, top, &start, 1);
    POINT origin{0, 0};
    MapWindowPoints(trackbar, top, &origin, 1);

    win::testing::MouseMove(top, start.x, start.y);
    win::testing::MouseDown(top, start.x, start.y);
    // Drag to the point whose position is the one asked for: the position
    // grows with x, so halve the interval while the button is held.
    int lo = origin.x + channel.left - (thumb.right - thumb.left);
    int hi = origin.x + channel.right + (thumb.right - thumb.left);
    int x = start.x;
    for (int i = 0; i < 24 && lo <= hi; ++i) {
        x = (lo + hi) / 2;
        win::testing::MouseMove(top, x, start.y);
        win::testing::PumpIdle();
        const int pos = static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
        if (pos == position)
            break;
        if (pos < position)
            lo = x + 1;
        else
            hi = x - 1;
    }
    win::testing::MouseUp(top, x, start.y);
    win::testing::PumpIdle();
    return static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)) == position;
}

void Driver::RunStep(const ScriptStep& step)
{
    m_waiting = nullptr;
    m_condition = nullptr;
    m_succeedAtDeadline = false;
    const std::string& verb = step.verb;
    const auto& args = step.args;

    if (verb == "click") {
        if (HWND control = Control(step, args[0]))
            Click(control);
    } else if (verb == "type") {
        if (HWND control = Control(step, args[0]))
            TypeInto(control, args[1]);
    } else if (verb == "key") {
        KeyChord chord;
        if (!ParseKeyChord(args[0], chord)) {
            Fail(step, "unknown key \"" + args[0] + "\"");
            return;
        }
        HWND top = win::testing::ActiveTopLevel();
        if (top == nullptr)
            top = TopWindow();
        win::testing::PressKey(top, chord.vk, chord.modifiers);
    } else if (verb == "select") {
        int index = 0;
        if (!ParseInt(args[1], index) || index < 0) {
            Fail(step, "\"" + args[1] + "\" is not an entry index");
            return;
        }
        if (HWND combo = Control(step, args[0])) {
            const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            if (index >= count) {
                Fail(step, "the list has " + std::to_string(count) + " entries");
                return;
            }
            Select(combo, index);
        }
    } else if (verb == "slide") {
        int position = 0;
        if (!ParseInt(args[1], position)) {
            Fail(step, "\"" + args[1] + "\" is not a position");
            return;
        }
        if (HWND trackbar = Control(step, args[0]); trackbar != nullptr && !Slide(trackbar, position))
            Fail(step, "the slider stopped at " + std::to_string(SendMessageA(trackbar, TBM_GETPOS, 0, 0)));
    } else if (verb == "box-ok") {
        if (m_messageBox == nullptr || !IsWindow(m_messageBox)) {
            Fail(step, "no message box is showing");
            return;
        }
        HWND ok = GetDlgItem(m_messageBox, IDOK);
        HWND box = m_messageBox;
        m_messageBox = nullptr;
        if (ok != nullptr)
            Click(ok);
        else
            win::testing::PressKey(box, VK_RETURN);
    } else if (verb == "box-wait") {
        double seconds = 0;
        if (!ParseSeconds(args[0], seconds)) {
            Fail(step, "\"" + args[0] + "\" is not a number of seconds");
            return;
        }
        m_waiting = &step;
        Wait(seconds, [this] { return m_messageBox != nullptr && IsWindow(m_messageBox); },
             "no message box appeared");
    } else if (verb == "wait-text") {
        std::string text;
        double seconds = 0;
        if (!SplitTrailingSeconds(args[1], text, seconds)) {
            Fail(step, "wait-text needs TEXT and SECONDS");
            return;
        }
        if (HWND control = Control(step, args[0])) {
            m_waiting = &step;
            Wait(seconds, [control, text] { return IsWindow(control) && WindowText(control) == text; },
                 "the text stayed \"" + WindowText(control) + "\"");
            // The failure text is taken again when the wait ends.
            m_condition = [this, control, text] {
                const std::string now = IsWindow(control) ? WindowText(control) : std::string("<no window>");
                m_waitFailure = "the text stayed \"" + now + "\"";
                return now == text;
            };
        }
    } else if (verb == "expect-text") {
        if (HWND control = Control(step, args[0])) {
            const std::string now = WindowText(control);
            if (now != args[1])
                Fail(step, "the text is \"" + now + "\"");
        }
    } else if (verb == "expect-enabled" || verb == "expect-visible") {
        int expected = 0;
        if (!ParseInt(args[1], expected) || (expected != 0 && expected != 1)) {
            Fail(step, "expected 0 or 1");
            return;
        }
        if (HWND control = Control(step, args[0])) {
            const bool actual = verb == "expect-enabled" ? IsWindowEnabled(control) != FALSE
                                                          : IsWindowVisible(control) != FALSE;
            if (actual != (expected == 1))
                Fail(step, std::string("it is ") + (actual ? "" : "not ") +
                               (verb == "expect-enabled" ? "enabled" : "visible"));
        }
    } else if (verb == "expect-caption") {
        const std::string now = WindowText(MainWindow());
        if (now != args[0])
            Fail(step, "the caption is \"" + now + "\"");
    } else if (verb == "sleep") {
        double seconds = 0;
        if (!ParseSeconds(args[0], seconds)) {
            Fail(step, "\"" + args[0] + "\" is not a number of seconds");
            return;
        }
        m_waiting = &step;
        m_succeedAtDeadline = true;
        Wait(seconds, nullptr, "");
    } else if (verb == "screenshot") {
        if (!win::testing::SaveScreenshotPng(TopWindow(), args[0]))
            Fail(step, "could not write " + args[0]);
    } else if (verb == "close") {
        win::testing::RequestClose(MainWindow());
    } else if (verb == "file") {
        win::testing::QueueFileDialogAnswer(args[0]);
    } else if (verb == "file-cancel") {
        win::testing::QueueFileDialogAnswer(std::nullopt);
    } else if (verb == "device") {
        if (args[0] == "unplug")
            audio::testing::UnplugVirtualCard();
        else if (args[0] == "replug")
            audio::testing::ReplugVirtualCard();
        else
            Fail(step, "\"" + args[0] + "\" is neither unplug nor replug");
    } else if (verb == "quit-wait") {
        double seconds = 0;
        if (!ParseSeconds(args[0], seconds)) {
            Fail(step, "\"" + args[0] + "\" is not a number of seconds");
            return;
        }
        // Only the end of the program ends this wait (see Finish).
        m_waiting = &step;
        Wait(seconds, [] { return false; }, "the program is still running");
    }
}

int Driver::Finish()
{
    if (m_failed)
        return 1;
    // The program ended on its own: that is right only for the step that
    // waits for it (running, or next in line: the program may end before
    // that step's first tick), or after the last step.
    std::size_t next = m_next;
    const bool quitAwaited = m_waiting != nullptr && m_waiting->verb == "quit-wait";
    if (!quitAwaited && m_waiting == nullptr && next < m_steps.size() && m_steps[next].verb == "quit-wait")
        ++next;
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
