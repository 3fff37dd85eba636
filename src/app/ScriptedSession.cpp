#include "app/ScriptedSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/MidiFileCheck.h"
#include "app/PrintableText.h"
#include "dialog/ConverterDialog.h"
#include "platform/system/ExitDeadline.h"
#include "platform/system/FileIdentity.h"
#include "platform/afx/Afx.h"
#include "platform/base/AsciiCase.h"
#include "platform/media/AudioFileFormat.h"
#include "platform/media/midi/SoundFont.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "res/ResourceIds.h"

namespace {

constexpr const char* kSessionClass = "TonecastScriptedSession";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 20;
// While a conversion runs the status line's changes give the steps (its end
// among them); the tick only moves the progress line and judges a stall, so
// it need not wake the process fifty times a second.
constexpr UINT kConvertingTickMs = 100;
// The next command, once the queue holds nothing else: a step given without
// waiting for the next tick.
constexpr UINT kStepMessage = WM_APP + 1;
// A queue that never empties gets the command at the next tick instead.
constexpr WPARAM kMostStepDeferrals = 100;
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
    WatchStatusLine(false);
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
        m_err << "tonecast: " << (m_current.empty() ? "" : Printable(m_current) + ": ")
              << Printable(OneLine(box.caption)) << ": " << Printable(OneLine(box.text)) << std::endl;
        // Answered as soon as its loop runs, as a person reading it would.
        PostMessageA(box.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

int ScriptedSession::ExitStatus() const {
    if (m_refused) return 2;
    if (m_request.listDevices) return m_done ? 0 : 1;
    return m_done && m_converted == static_cast<int>(m_request.files.size()) ? 0 : 1;
}

LRESULT ScriptedSession::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTickTimer && g_session != nullptr) {
        g_session->Step();
        return 0;
    }
    if (message == kStepMessage && g_session != nullptr) {
        g_session->m_stepPosted = false;
        MSG pending;
        // As a tick comes: after everything the last command posted, and
        // what that posts in turn.
        if (wParam < kMostStepDeferrals && PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE)) {
            g_session->m_stepPosted = PostMessageA(hwnd, kStepMessage, wParam + 1, 0) != FALSE;
            return 0;
        }
        g_session->Step();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT ScriptedSession::StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ScriptedSession* session = g_session;
    if (session == nullptr || session->m_statusProc == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    const LRESULT result = CallWindowProcA(session->m_statusProc, hwnd, message, wParam, lParam);
    // The status line says when a conversion has ended, as it tells a person.
    if (message == WM_SETTEXT && session->m_converting && !session->m_stepPosted)
        session->m_stepPosted = PostMessageA(session->m_window, kStepMessage, 0, 0) != FALSE;
    return result;
}

void ScriptedSession::WatchStatusLine(bool watch) {
    HWND status = m_dialog != nullptr ? GetDlgItem(m_dialog, IDC_STATUS) : nullptr;
    if (status == nullptr || !IsWindow(status)) {
        m_statusProc = nullptr;
        return;
    }
    if (watch && m_statusProc == nullptr) {
        m_statusProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScriptedSession::StatusProc)));
    } else if (!watch && m_statusProc != nullptr) {
        // Put back only what is still ours to put back.
        if (GetWindowLongPtrA(status, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ScriptedSession::StatusProc))
            SetWindowLongPtrA(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_statusProc));
        m_statusProc = nullptr;
    }
}

void ScriptedSession::Step() {
    // Each command follows the last as soon as the dialog has done with it,
    // not a tick later: a short file's conversion would otherwise spend most
    // of its time waiting for ticks.
    if (Tick() && !m_stepPosted) m_stepPosted = PostMessageA(m_window, kStepMessage, 0, 0) != FALSE;
}

bool ScriptedSession::Tick() {
    // A command may open a message box whose loop runs further ticks.
    if (m_busy || m_done) return false;
    if (m_dialog == nullptr) {
        CWnd* main = AfxGetMainWnd();
        HWND hwnd = main != nullptr ? main->GetSafeHwnd() : nullptr;
        if (hwnd == nullptr || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
        m_dialog = hwnd;
        if (m_request.convert) {
            // Everything the dialog keeps was read while it started; from
            // here on nothing is written (Open stores its folder, for one).
            AfxGetApp()->m_pszRegistryKey = nullptr;
            WatchStatusLine(true);
        }
    }
    if (!IsWindow(m_dialog)) return false;
    m_busy = true;
    bool commanded = true;
    if (!m_captureChosen) {
        // Before the first file: what to record from, as chosen in the lists.
        m_captureChosen = true;
        ChooseCapture();
    } else if (m_converting) {
        WatchConversion();
        // Watching goes on at the ticks; a conversion that has ended is
        // followed by the next file at once.
        commanded = !m_converting;
    } else if (m_opened) {
        ConvertOpened();
    } else {
        OpenNext();
    }
    m_busy = false;
    return commanded && !m_done;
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
    m_current = file;
    m_boxesBefore = m_boxes;
    if (m_request.convert) {
        // What the dialog would call corrupt is often plainer: say that.
        if (const std::optional<std::string> why = WhyNotMidi(file)) {
            m_err << "tonecast: " << Printable(file) << ": " << *why << std::endl;
            return;
        }
    }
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
    if (!MayWrite(file, m_output)) return;
    // Another form is made from the card's own recording once it is finished.
    m_recordTo = FileFormat().IsTheCards() ? m_output : m_output + ".recording.wav";
    SetDlgItemTextA(m_dialog, IDC_OUTPUT_EDIT, m_recordTo.c_str());
    if (m_request.verbose)
        m_err << "tonecast: " << Printable(file) << ": music " << Seconds(m_musicSeconds) << "; recording "
              << Printable(TextOf(GetDlgItem(m_dialog, IDC_DEVICE_LIST))) << ", line "
              << Printable(TextOf(GetDlgItem(m_dialog, IDC_LINE_LIST))) << ", into " << Printable(m_output)
              << std::endl;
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
    SetTimer(m_window, kTickTimer, kConvertingTickMs, nullptr);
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
    SetTimer(m_window, kTickTimer, kTickMs, nullptr);
    sys::DisarmExitDeadline();
    ClearProgress();
    // A conversion that showed a message (it did not start, or a write
    // failed) or had to be stopped did not convert the file.
    const bool stalled = m_stalled;
    m_stalled = false;
    if (m_boxes != m_boxesBefore || stalled) return;
    if (m_recordTo != m_output) {
        std::string why;
        const bool kept = media::ConvertAudioFile(m_recordTo, m_output, FileFormat(), &why);
        std::error_code error;
        std::filesystem::remove(m_recordTo, error);
        if (!kept) {
            m_err << "tonecast: " << Printable(m_midiFile) << ": cannot write " << Printable(m_output) << " as "
                  << m_request.format << " at " << m_request.rate << " Hz: " << Printable(why) << std::endl;
            return;
        }
    }
    ++m_converted;
    if (!m_request.quiet)
        m_out << Printable(m_output) << "\tmusic " << Seconds(m_musicSeconds) << "\ttook " << Seconds(elapsed)
              << std::endl;
}

media::AudioFileFormat ScriptedSession::FileFormat() const {
    const std::string& form = m_request.format;
    const media::SampleForm samples = form == "wav24" || form == "flac24" ? media::SampleForm::Int24
                                      : form == "wav32f"                  ? media::SampleForm::Float32
                                                                          : media::SampleForm::Int16;
    return media::AudioFileFormat{m_request.rate, samples, form.rfind("flac", 0) == 0};
}

namespace {

std::string ItemText(HWND combo, int index) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The item `wanted` names: its number in the list, its text, or a part of
// its text (in any case) that no other item has; -1 when none or several.
int FindItem(HWND combo, const std::string& wanted) {
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos) {
        const long index = std::strtol(wanted.c_str(), nullptr, 10);
        return index < count ? static_cast<int>(index) : -1;
    }
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (ItemText(combo, i) == wanted) return i;
        if (AsciiLowered(ItemText(combo, i)).find(AsciiLowered(wanted)) != std::string::npos)
            found = found == -1 ? i : -2;
    }
    return found >= 0 ? found : -1;
}

}  // namespace

void ScriptedSession::Choose(int listId, int index) {
    HWND combo = GetDlgItem(m_dialog, listId);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // As a person's choice in the list: the dialog hears of it.
    SendMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void ScriptedSession::ChooseCapture() {
    if (m_request.convert && !m_request.listDevices) {
        // Every file would fail on it, each with the dialog's message about a
        // corrupt file: say once what is wrong.
        if (const std::string problem = midi::SoundFontProblem(); !problem.empty()) {
            m_err << "tonecast: " << Printable(problem) << std::endl;
            Finish();
            return;
        }
        if (m_request.verbose) m_err << "tonecast: SoundFont " << Printable(midi::SoundFontPath()) << std::endl;
    }
    if (m_request.device.empty() && m_request.line.empty() && !m_request.listDevices) return;
    // The hint on choosing a line is for a person at the window; the choice
    // here was made on the command line. Nothing of this is saved.
    static_cast<ConverterDialog*>(AfxGetMainWnd())->m_bOnlyOnce = 1;
    HWND devices = GetDlgItem(m_dialog, IDC_DEVICE_LIST);
    HWND lines = GetDlgItem(m_dialog, IDC_LINE_LIST);
    if (m_request.listDevices) {
        const int count = static_cast<int>(SendMessageA(devices, CB_GETCOUNT, 0, 0));
        for (int device = 0; device < count; ++device) {
            Choose(IDC_DEVICE_LIST, device);
            m_out << device << ": " << Printable(ItemText(devices, device)) << "\n";
            const int lineCount = static_cast<int>(SendMessageA(lines, CB_GETCOUNT, 0, 0));
            for (int line = 0; line < lineCount; ++line)
                m_out << "   " << line << ": " << Printable(ItemText(lines, line)) << "\n";
        }
        m_out << std::flush;
        Finish();
        return;
    }
    const auto choose = [&](int listId, HWND list, const std::string& wanted, const char* what) {
        if (wanted.empty()) return true;
        const int index = FindItem(list, wanted);
        if (index < 0) {
            const bool number = wanted.find_first_not_of("0123456789") == std::string::npos;
            m_err << "tonecast: " << (number ? "no " : "not one ") << what << " " << (number ? "" : "named ") << "'"
                  << Printable(wanted) << "' in " << SendMessageA(list, CB_GETCOUNT, 0, 0)
                  << "; tonecast --list-devices lists them" << std::endl;
            m_refused = true;
            Finish();
            return false;
        }
        Choose(listId, index);
        return true;
    };
    if (choose(IDC_DEVICE_LIST, devices, m_request.device, "device"))
        choose(IDC_LINE_LIST, lines, m_request.line, "line");
}

bool ScriptedSession::MayWrite(const std::string& midiFile, const std::string& output) {
    // The dialog's message for a folder that is not there speaks of the
    // audio hardware; a user at a shell is told what to fix.
    const std::string folder = std::filesystem::path(output).parent_path().string();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        m_err << "tonecast: " << Printable(midiFile) << ": cannot write " << Printable(output) << ": "
              << (std::filesystem::exists(folder, error) ? "its folder is not a folder" : "its folder does not exist")
              << std::endl;
        return false;
    }
    // Only a file the user may replace is replaced. The dialog refuses the
    // rest with its own message where it records into `output` itself; a
    // file made from its recording is checked here.
    const sys::FileKind kind = sys::KindOfFile(output.c_str());
    if (kind != sys::FileKind::WritableFile) {
        if (kind == sys::FileKind::Missing || FileFormat().IsTheCards()) return true;
        m_err << "tonecast: " << Printable(midiFile) << ": " << Printable(output)
              << " cannot be replaced: it is not a file of yours that may be written" << std::endl;
        return false;
    }
    switch (m_request.existing) {
    case StartRequest::Existing::OverwriteSilently:
        return true;
    case StartRequest::Existing::OverwriteSaying:
        if (!m_request.quiet)
            m_err << "tonecast: " << Printable(output) << " exists; replacing it (--no-clobber keeps it)" << std::endl;
        return true;
    case StartRequest::Existing::Keep:
        m_err << "tonecast: " << Printable(midiFile) << ": " << Printable(output)
              << " exists; kept as it is (--no-clobber)" << std::endl;
        return false;
    }
    return true;
}

void ScriptedSession::ReportInterruption(int signal) {
    if (signal == 0 || !m_converting) return;
    ClearProgress();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    m_err << "tonecast: " << Printable(m_midiFile) << ": stopped by " << strsignal(signal) << "; "
          << Printable(m_recordTo) << " holds the first " << Seconds(std::min(elapsed, m_musicSeconds))
          << " of the music" << std::endl;
}

void ScriptedSession::ShowProgress(double elapsed) {
    if (!m_progress || m_request.quiet) return;
    // How far the recording has come is what the WAV holds so far: the
    // card's format, 16-bit stereo at 44.1 kHz, after its 44-byte header.
    constexpr double kBytesPerSecond = 44100.0 * 4;
    constexpr long long kHeaderBytes = 44;
    const double recorded =
        static_cast<double>(std::max(0LL, sys::FileLength(m_output.c_str()) - kHeaderBytes)) / kBytesPerSecond;
    const int percent = m_musicSeconds > 0 ? static_cast<int>(std::min(100.0, 100.0 * recorded / m_musicSeconds)) : 0;
    char figures[96];
    std::snprintf(figures, sizeof figures, "%3d%% of %s, %.1fx real time", percent, Clock(m_musicSeconds).c_str(),
                  elapsed > 0 ? recorded / elapsed : 0.0);
    const std::string line =
        "tonecast: converting " + Printable(std::filesystem::path(m_midiFile).filename().string()) + "  " + figures;
    // Written again only when it has changed.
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
    WatchStatusLine(false);
    // Ended as Escape ends it: the settings kept at close are not written.
    if (m_request.convert) PostMessageA(m_dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
