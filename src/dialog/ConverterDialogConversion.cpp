// A conversion: Convert, Stop, the used-time timer and the capture graph's
// events. The graph records the chosen line into the output file while the
// clip plays; the end of the clip or Stop completes the file. The check that
// a file exists (Play uses it too) lives here beside the output file's checks.
#include <cstring>

#include "dialog/ConverterDialog.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/Files.h"
#include "platform/system/LastError.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"

namespace {

// Convert checks and locks the output file, adds the writer chain to the capture graph, runs the
// graph and then starts the clip. OnStop undoes those steps and does nothing unless m_bConverting
// is set, so the failure, device-loss and line-change paths can call it without asking first.
// Graph events arrive as a window message and are drained by OnCaptureGraphNotify, which turns an
// abort during a conversion into OnRecordingFailed and a lost device into a stop followed by an
// empty graph. m_recordingRan tells OnStop whether the graph really ran.
constexpr UINT_PTR kUsedTimeTimer = 1113;
// A WAV file no longer than its header holds no sound.
constexpr long long kWavHeaderSize = 44;

}  // namespace

void ConverterDialog::OnConvert() {
    UpdateData(TRUE);
    // The longest accepted path has MAX_PATH - 1 bytes, which leaves room for the terminator in
    // the buffer below.
    if (m_strOutputFile.GetLength() >= MAX_PATH) {
        ShowPathTooLong(m_strOutputFile);
        return;
    }
    // Without a capture device (it was removed) there is nothing to record
    // with, and no file is touched.
    if (m_capture.m_pGB == nullptr || m_capture.m_pCapture == nullptr) {
        MessageBox("There is no input device to record from.\n\nPlug the sound device in again: it is listed as soon "
                   "as it is back.",
                   "Error", MB_OK | MB_ICONERROR);
        return;
    }

    char path[MAX_PATH] = {};
    std::strncpy(path, m_strOutputFile, MAX_PATH - 1);
    // Recording over the file being played would destroy it.
    const CString target = RecordingTarget();
    if (sys::IsSameFile(target, m_szMidiFile)) {
        ShowOutputFileError("The output file is the MIDI file being converted:", target,
                            "Please choose another name for the WAV file.");
        return;
    }
    if (!MayRecordInto(target)) return;
    // The lock comes before the deletion below, so a file that another conversion is still writing
    // is not removed. From here on, a way out that does not lead through OnStop has to release it.
    if (!m_outputLock.Take(static_cast<const char*>(target))) {
        ShowOutputFileError("The output file is being recorded by another conversion:", target,
                            "Please choose another name for the WAV file, or wait until that conversion ends.");
        return;
    }
    // The old recording goes only after the checks and the lock have passed, so a refused Convert
    // leaves it untouched.
    if (FileExists(path)) DeleteFileA(path);

    if (FAILED(m_capture.BuildWriterChain(this, OutputBoxText()))) {
        // What was added goes again, so that the next Convert starts afresh.
        m_capture.RemoveWriterChain();
        m_outputLock.Release();
        return;
    }

    bool runFailed = false;
    if (m_capture.m_pMC != nullptr) {
        // A failed run does not return early: the state is set up as for a running conversion, so
        // that OnStop can take all of it down in one place.
        m_recordingRan = SUCCEEDED(m_capture.m_pMC->Run());
        if (!m_recordingRan) {
            MessageBox("1. Your audio hardware may be used by other program. Please exit the program.\n"
                       "2. Or your audio hardware has unknown problem. The program can not start converting.\n"
                       "3. Or the output wav file is played by other program now. Please exit the program.\n"
                       "4. Or the output wav file has incorrect directory name.",
                       "Start Converting Error", MB_OK);
            runFailed = true;
        }
        m_stcStatus.SetWindowText("Status : Converting - Used Time: 00:00:00");
        m_nUsedSeconds = 0;
        SetTimer(kUsedTimeTimer, 1000, nullptr);
        // The clip starts after the graph is running, otherwise its opening notes would be missing
        // from the recording.
        if (g_pClipPlayer != nullptr) g_pClipPlayer->StartPlayback();
    }

    m_bConverting = 1;
    m_btnConvert.EnableWindow(FALSE);
    m_btnPlay.EnableWindow(FALSE);
    m_btnOpen.EnableWindow(FALSE);

    // OnStop returns at once while m_bConverting is 0, so the Stop command is sent only after the
    // flag has been set.
    if (runFailed) PostMessage(WM_COMMAND, IDC_STOP, 0);
}

// OnConvert deletes an existing output file before it records, so whatever is not an ordinary
// writable file has to be turned away here. Each refused kind sets its reason and then shares the
// message below the switch.
bool ConverterDialog::MayRecordInto(const CString& target) {
    const char* why = nullptr;
    switch (sys::KindOfFile(target)) {
    case sys::FileKind::Missing:
    case sys::FileKind::WritableFile:
        return true;
    case sys::FileKind::ReadOnlyFile:
        why = "It is a read-only file, which is kept as it is.";
        break;
    case sys::FileKind::Folder:
        why = "It is a folder.";
        break;
    case sys::FileKind::Device:
        why = "It is a device, not a file.";
        break;
    case sys::FileKind::Fifo:
        why = "It is a named pipe (FIFO), not a file.";
        break;
    case sys::FileKind::Socket:
        why = "It is a socket, not a file.";
        break;
    }
    ShowOutputFileError("The output file cannot be replaced:", target,
                        CString(why) + "\n\nPlease choose another name for the WAV file.");
    return false;
}

// An empty m_strOutputFile stands for the default file. Start, stop and failure handling ask here,
// so they apply the same rule.
CString ConverterDialog::RecordingTarget() { return m_strOutputFile.IsEmpty() ? DefaultOutputFile() : m_strOutputFile; }

bool ConverterDialog::FileExists(const char* path) {
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    SetErrorMode(oldMode);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void ConverterDialog::ShowOutputFileError(const char* what, const CString& file, const CString& rest) {
    CString text;
    text.Format("%s\n%s\n\n%s", what, static_cast<const char*>(file), static_cast<const char*>(rest));
    MessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

void ConverterDialog::OnStop() {
    // This makes repeated calls harmless: OnDestroy and BeforeLineChange call without knowing
    // whether a conversion is running.
    if (m_bConverting == 0) return;
    if (g_pClipPlayer != nullptr) g_pClipPlayer->StopPlayback();
    if (m_capture.m_pMC != nullptr) {
        // StopWhenReady lets data already queued in the graph reach the writer before the graph
        // stops, where a plain Stop could lose the tail of the recording.
        m_capture.m_pMC->StopWhenReady();
        KillTimer(kUsedTimeTimer);
        m_nUsedSeconds = 0;
    }
    m_capture.RemoveWriterChain();
    // Released only once the writer chain is gone, so no other conversion can take the file while
    // this one still has it open.
    m_outputLock.Release();
    m_bConverting = 0;
    EnableControls(TRUE);
    m_stcStatus.SetWindowText("Status : Ready");
    // The recording reaches its file through the descriptor the writer
    // opened, so a file (or its folder) removed meanwhile gives no write
    // error: the recording went nowhere, which must not pass for a success.
    const bool ran = m_recordingRan;
    // Cleared before the error box below, which runs a message loop of its own. If the graph never
    // ran, a missing file is no surprise and is not reported.
    m_recordingRan = false;
    const CString output = RecordingTarget();
    if (ran && sys::KindOfFile(output) == sys::FileKind::Missing)
        ShowOutputFileError("The output file is gone:", output,
                            "It, or its folder, was removed while it was being recorded, so the recording is lost.");
}

void ConverterDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kUsedTimeTimer) {
        // The display counts timer ticks instead of reading a clock. After 3725 ticks, 3725 / 3600
        // is 1, the remaining 125 / 60 is 2 and 3725 % 60 is 5, shown as 01:02:05.
        ++m_nUsedSeconds;
        const int n = m_nUsedSeconds;
        char status[80];
        std::snprintf(status, sizeof status, "Status : Converting - Used Time: %02d:%02d:%02d", n / 3600,
                      (n % 3600) / 60, n % 60);
        m_stcStatus.SetWindowText(status);
    }
    Default();
}

// A player tick that finds no player empties the caption. Both messages still go on to the base
// class.
LRESULT ConverterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLAYER_TICK) {
        if (g_pClipPlayer == nullptr) SetWindowText("");
    } else if (message == WM_GRAPHNOTIFY_CAPTURE && lParam == 0) {
        OnCaptureGraphNotify();
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

HRESULT ConverterDialog::OnCaptureGraphNotify() {
    HRESULT hr = 0;
    // One message may stand for several queued events, so the queue is read until GetEvent, with a
    // timeout of 0, finds nothing more and fails. The pointer is tested on each round because
    // handling an event can replace the graph.
    while (m_capture.m_pME != nullptr) {
        LONG code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        if (FAILED(m_capture.m_pME->GetEvent(&code, &param1, &param2, 0))) return hr;

        if (code == EC_ERRORABORT) {
            hr = m_capture.m_pME->FreeEventParams(code, param1, param2);
            // Outside a conversion an abort is only discarded, so a second one arriving after the
            // stop brings no second message. The parameters are already freed here; param1 is a
            // plain result code and stays usable.
            if (m_bConverting != 0) OnRecordingFailed(static_cast<HRESULT>(param1));
            continue;
        }
        if (code != EC_DEVICE_LOST) {
            hr = m_capture.m_pME->FreeEventParams(code, param1, param2);
            continue;
        }

        // For a lost device, a second parameter of 0 means removed and any other value is taken as
        // its return. The event is freed before the graph that delivered it goes, and OnStop
        // finishes the file before the devices are released.
        if (param2 == 0) {
            m_capture.m_pME->FreeEventParams(code, param1, param2);
            OnStop();
            ReleaseCaptureSide();
            ResetCaptureGraph();
            // An empty graph hears of the device's return.
            m_capture.CreateCaptureGraph(m_hWnd);
            MessageBeep(MB_OK);
            MessageBox("The selected input device was removed!", "DirectShow Audio Capture Sample",
                       MB_OK | MB_ICONEXCLAMATION);
            return hr;
        }

        // The device is there again: a new graph and the lists once more.
        m_capture.m_pME->FreeEventParams(code, param1, param2);
        // The graph kept for hearing of the return is taken down before a new one is built.
        // Devices are listed only if that new graph could be created.
        m_capture.RemoveWriterChain();
        m_capture.ReleaseCaptureGraph();
        CaptureDeviceList::ReleaseDeviceList(m_cbDevice);
        ResetCaptureGraph();
        if (SUCCEEDED(m_capture.CreateCaptureGraph(m_hWnd))) m_devices.EnumerateDevices();
        MessageBeep(MB_OK);
        MessageBox("The audio input device has been reattached!", "DirectShow Audio Capture Sample",
                   MB_OK | MB_ICONINFORMATION);
    }
    return hr;
}

void ConverterDialog::OnRecordingFailed(HRESULT reason) {
    // A recording that ended early is not a finished conversion: say so, and
    // say what the file holds. The graph keeps what it wrote as a readable
    // file.
    const CString output = RecordingTarget();
    // The conversion has to be finished before the length is measured, since until then the file
    // may not be complete.
    OnStop();
    const bool tooLarge = reason == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    const bool stalled = reason == HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    // With 44 bytes or fewer there is only a header, and the file is deleted; 45 bytes are already
    // kept.
    const bool nothingRecorded = sys::FileLength(output) <= kWavHeaderSize;
    if (nothingRecorded) DeleteFileA(output);
    const char* what = tooLarge  ? "The output file has reached the largest size a WAV file can have (4 GB, about 6 "
                                   "hours 45 minutes):"
                       : stalled ? "The sound device stopped delivering sound (nothing came for 3 seconds), so the "
                                   "recording is incomplete:"
                                 : "The output file could not be written (the disk may be full, or the file or its "
                                   "folder cannot be written to):";
    const char* kept = tooLarge          ? "Everything recorded until then is in the file."
                       : nothingRecorded ? "Nothing was recorded."
                                         : "What was recorded until then is kept in the file.";
    ShowOutputFileError(what, output, CString("The conversion was stopped. ") + kept);
}

CString ConverterDialog::OutputBoxText() {
    // Text longer than MAX_PATH - 1 bytes is cut by the call, which terminates what it stores.
    char text[MAX_PATH] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_OUTPUT_EDIT, text, MAX_PATH);
    return CString(text);
}
