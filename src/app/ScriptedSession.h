// Works the main dialog from the command line, through its own commands as a
// person would: the file opened as Open opens the one its dialog returns,
// the output box, Convert, and the wait for "Status : Ready". In a
// conversion every message box is printed on standard error and answered
// with OK.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/media/AudioFileFormat.h"
#include "app/OutputNames.h"
#include "platform/base/WinTypes.h"

class ScriptedSession {
public:
    // The time a conversion may run on after its music before it is stopped:
    // the tail of the last notes is bounded by a few seconds.
    static constexpr double kDefaultGraceSeconds = 30;

    // `out` receives one line per converted file, `err` the message boxes and
    // (when `progress`) a progress line.
    ScriptedSession(StartRequest request, std::ostream& out, std::ostream& err, bool progress,
                    double graceSeconds = kDefaultGraceSeconds);
    ~ScriptedSession();
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    // Creates the session's hidden window and timer; call before the dialog
    // runs. The session acts once the dialog shows.
    void Start();
    // After the dialog has ended: 0 when every file was converted (or the
    // devices were listed), 1 otherwise, 2 when --device or --line named
    // nothing.
    int ExitStatus() const;
    // True once the file to open was opened (or every conversion was tried).
    bool Done() const { return m_done; }
    // After the dialog has ended because of quit signal `signal` (0: none):
    // names the file that was being recorded and what it holds.
    void ReportInterruption(int signal);

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Between the dialog's status line and its own procedure while the
    // session converts: a change of status is looked at at once.
    static LRESULT StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void WatchStatusLine(bool watch);
    // Runs the next command, and posts the one after it when there is one.
    void Step();
    // One command; true when another follows without waiting for a tick.
    bool Tick();
    void OpenNext();
    void ConvertOpened();
    void WatchConversion();
    // The form --rate and --format ask for.
    media::AudioFileFormat FileFormat() const;
    // Whether `output` may be written: its folder is there, and an existing
    // file is replaced as --force and --no-clobber say (announced unless
    // told otherwise).
    bool MayWrite(const std::string& midiFile, const std::string& output);
    void Press(int id);
    // The device and line --device and --line name (or the list of them for
    // --list-devices), chosen in the dialog's lists as a person would.
    void ChooseCapture();
    void Choose(int listId, int index);
    void ShowProgress(double elapsed);
    void ClearProgress();
    void Finish();

    StartRequest m_request;
    OutputNames m_names;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_progress;
    double m_graceSeconds;
    HWND m_window = nullptr;
    HWND m_dialog = nullptr;
    bool m_busy = false;
    bool m_stepPosted = false;
    WNDPROC m_statusProc = nullptr;
    bool m_opened = false;
    bool m_converting = false;
    bool m_done = false;
    bool m_captureChosen = false;
    bool m_refused = false;  // an argument named no device or line
    bool m_stalled = false;
    bool m_progressShown = false;
    std::size_t m_next = 0;
    int m_converted = 0;
    int m_boxes = 0;
    int m_boxesBefore = 0;
    std::string m_current;  // the file being opened or converted, for its messages
    std::string m_midiFile;
    std::string m_output;
    std::string m_recordTo;  // m_output, or the card's recording that m_output is made from
    std::string m_progressLine;
    double m_musicSeconds = 0;
    std::chrono::steady_clock::time_point m_started;
};
