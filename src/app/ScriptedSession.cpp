#include "app/ScriptedSession.h"

#include <cstdio>
#include <filesystem>

#include "app/PrintableText.h"
#include "dialog/ConverterDialog.h"
#include "platform/system/ExitDeadline.h"
#include "platform/afx/Afx.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "res/ResourceIds.h"

namespace {

constexpr const char* kSessionClass = "TonecastScriptedSession";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 20;
constexpr double kUnitsPerSecond = 10000000.0;
constexpr unsigned kDeadlineMarginSeconds = 10;

ScriptedSession* g_session = nullptr;

std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// A box's text on one line: its line breaks become spaces.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string Clock(double seconds) {
    const int s = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    return text;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

}  // namespace

ScriptedSession::ScriptedSession(StartRequest request, std::ostream& out, std::ostream& err, bool progress,
                                 double graceSeconds)
    : m_request(std::move(request)),
      m_names(OutputNames::ForRequest(m_request)),
      m_out(out),
      m_err(err),
      m_progress(progress),
      m_graceSeconds(graceSeconds) {}

ScriptedSession::~ScriptedSession() {
    if (m_request.convert) win::SetMessageBoxSink(nullptr);
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
    if (g_session == this) g_session = nullptr;
}

void ScriptedSession::Start() {
    g_session = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ScriptedSession::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSessionClass;
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, kSessionClass, "tonecast-session", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               wc.hInstance, nullptr);
    SetTimer(m_window, kTickTimer, kTickMs, nullptr);

    // A file opened at start-up is the person's from then on, and so are
    // its messages; only a conversion without a window answers them.
    if (!m_request.convert) return;
    win::SetMessageBoxSink([this](const win::MessageBoxReport& box) {
        ++m_boxes;
        ClearProgress();
        m_err << "tonecast: " << Printable(OneLine(box.caption)) << ": " << Printable(OneLine(box.text)) << std::endl;
        // Answered as soon as its loop runs, as a person reading it would.
        PostMessageA(box.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

int ScriptedSession::ExitStatus() const {
    return m_done && m_converted == static_cast<int>(m_request.files.size()) ? 0 : 1;
}

LRESULT ScriptedSession::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTickTimer && g_session != nullptr) {
        g_session->Tick();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void ScriptedSession::Tick() {
    // A command may open a message box whose loop runs further ticks.
    if (m_busy || m_done) return;
    if (m_dialog == nullptr) {
        CWnd* main = AfxGetMainWnd();
        HWND hwnd = main != nullptr ? main->GetSafeHwnd() : nullptr;
        if (hwnd == nullptr || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return;
        m_dialog = hwnd;
        if (m_request.convert) {
            // Everything the dialog keeps was read while it started; from
            // here on nothing is written (Open stores its folder, for one).
            AfxGetApp()->m_pszRegistryKey = nullptr;
        }
    }
    if (!IsWindow(m_dialog)) return;
    m_busy = true;
    if (m_converting)
        WatchConversion();
    else if (m_opened)
        ConvertOpened();
    else
        OpenNext();
    m_busy = false;
}

void ScriptedSession::Press(int id) {
    HWND button = GetDlgItem(m_dialog, id);
    // A disabled button does nothing when clicked.
    if (button == nullptr || !IsWindowEnabled(button)) return;
    SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void ScriptedSession::OpenNext() {
    if (m_next >= m_request.files.size()) {
        Finish();
        return;
    }
    const std::string file = m_request.files[m_next++];
    m_boxesBefore = m_boxes;
    auto* dialog = static_cast<ConverterDialog*>(AfxGetMainWnd());
    dialog->OpenFile(file.c_str());
    if (!m_request.convert) {
        Finish();
        return;
    }
    if (m_boxes != m_boxesBefore) return;  // not opened: on to the next file

    m_musicSeconds = static_cast<double>(dialog->m_llTotalTime) / kUnitsPerSecond;
    m_midiFile = file;
    m_output = m_names.Distinct(file, m_names.For(file, TextOf(GetDlgItem(m_dialog, IDC_OUTPUT_EDIT))), m_err);
    SetDlgItemTextA(m_dialog, IDC_OUTPUT_EDIT, m_output.c_str());
    // One command a tick, as a person gives them: what Open posted is
    // handled before Convert.
    m_opened = true;
}

void ScriptedSession::ConvertOpened() {
    m_opened = false;
    m_started = std::chrono::steady_clock::now();
    // The grace is judged on this thread; should it be held up for good (a
    // sound server that hangs), the process still ends a little after it.
    sys::ArmExitDeadline(static_cast<unsigned>(std::max(0.0, m_musicSeconds + m_graceSeconds)) +
                         kDeadlineMarginSeconds);
    m_converting = true;
    Press(IDC_CONVERT);
}

void ScriptedSession::WatchConversion() {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    const bool ready = TextOf(GetDlgItem(m_dialog, IDC_STATUS)) == "Status : Ready" &&
                       IsWindowEnabled(GetDlgItem(m_dialog, IDC_CONVERT));
    if (!ready) {
        // The end of the music ends a conversion; one that runs on well past
        // it is stopped rather than waited for without end.
        if (!m_stalled && elapsed > m_musicSeconds + m_graceSeconds) {
            ClearProgress();
            m_err << "tonecast: " << Printable(m_midiFile)
                  << ": the conversion did not end with the music; it was stopped" << std::endl;
            m_stalled = true;
            Press(IDC_STOP);
            return;
        }
        ShowProgress(elapsed);
        return;
    }
    m_converting = false;
    sys::DisarmExitDeadline();
    ClearProgress();
    // A conversion that showed a message (it did not start, or a write
    // failed) or had to be stopped did not convert the file.
    const bool stalled = m_stalled;
    m_stalled = false;
    if (m_boxes != m_boxesBefore || stalled) return;
    ++m_converted;
    m_out << Printable(m_output) << "\tmusic " << Seconds(m_musicSeconds) << "\ttook " << Seconds(elapsed) << std::endl;
}

void ScriptedSession::ShowProgress(double elapsed) {
    if (!m_progress) return;
    const std::string line = "tonecast: converting " +
                             Printable(std::filesystem::path(m_midiFile).filename().string()) + "  " + Clock(elapsed) +
                             " / " + Clock(m_musicSeconds);
    // Written again only when a second has passed.
    if (m_progressShown && line == m_progressLine) return;
    m_err << "\r\033[K" << line << std::flush;
    m_progressLine = line;
    m_progressShown = true;
}

void ScriptedSession::ClearProgress() {
    if (!m_progressShown) return;
    m_err << "\r\033[K" << std::flush;
    m_progressShown = false;
}

void ScriptedSession::Finish() {
    m_done = true;
    KillTimer(m_window, kTickTimer);
    // Ended as Escape ends it: the settings kept at close are not written.
    if (m_request.convert) PostMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
